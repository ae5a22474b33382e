// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/SvgCanvas.h"

#include "writing/EscapedText.h"
#include "writing/NumberMask.h"

#include <array>

namespace ostrel {
namespace {

// The characters XML cannot hold as text: markup, and the two non-characters it forbids.
constexpr std::array<EscapedText::Replacement, 6> kXmlText{{
    {"&", "&amp;"},
    {"<", "&lt;"},
    {">", "&gt;"},
    {"\"", "&quot;"},
    {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},
    {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},
}};

} // namespace

// Every coordinate the canvas writes goes through here, so all share one format; it is static so
// callers can format points of markup they write through raw.
std::string SvgCanvas::coordinate(double value) {
    return NumberMask::format(value, 1, false);
}

// Only element content is escaped; attribute values such as fill and more are written as given, so
// callers must pass text already fit inside a quoted attribute.
void SvgCanvas::escaped(std::string_view text) {
    EscapedText::append(out_, text, kXmlText);
}

void SvgCanvas::rect(double x, double y, double width, double height, std::string_view fill,
                     std::string_view more) {
    // The closing quote of fill is written before more, so more's attributes, each led by a blank,
    // follow it inside the tag.
    out_.append("<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
                coordinate(width) + "\" height=\"" + coordinate(height) + "\" fill=\"");
    out_.append(fill);
    out_.append('"');
    out_.append(more);
    out_.append("/>\n");
}

void SvgCanvas::text(double x, double y, std::string_view content, std::string_view more) {
    // more goes before the '>' so that its attributes stay in the start tag, while content becomes
    // the escaped text between the tags.
    out_.append("<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\"");
    out_.append(more);
    out_.append('>');
    escaped(content);
    out_.append("</text>\n");
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, std::string_view more) {
    out_.append("<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
                coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"");
    out_.append(more);
    out_.append("/>\n");
}

void SvgCanvas::circle(double x, double y, double radius, std::string_view fill) {
    out_.append("<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) + "\" r=\"" +
                coordinate(radius) + "\" fill=\"");
    out_.append(fill);
    out_.append("\"/>\n");
}

void SvgCanvas::polyline(const std::vector<std::pair<double, double>>& points,
                         std::string_view more) {
    out_.append("<polyline");
    out_.append(more);
    out_.append(" points=\"");
    // Points are written as "x,y" pairs with one blank between pairs; an empty vector gives an
    // empty points attribute.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            out_.append(' ');
        out_.append(coordinate(points[i].first) + "," + coordinate(points[i].second));
    }
    out_.append("\"/>\n");
}

void SvgCanvas::element(std::string_view name, std::string_view content) {
    // name is written unescaped in both tags; only content passes through escaping.
    out_.append('<');
    out_.append(name);
    out_.append('>');
    escaped(content);
    out_.append("</");
    out_.append(name);
    out_.append(">\n");
}

} // namespace ostrel
