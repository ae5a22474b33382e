// SPDX-License-Identifier: GPL-3.0-or-later
#include "WeightChart.h"

#include "EscapedText.h"
#include "NumberMask.h"
#include "OutputBuffer.h"
#include "RunningTotal.h"
#include "TableRow.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// The logo's colours: its best bar's dark red, its other bars' blue, its rim's darker blue and
// its face's pale yellow.
constexpr std::string_view kBestColour = "#800002";
constexpr std::string_view kOtherColour = "#3d67a8";
constexpr std::string_view kCumulativeColour = "#17306a";
constexpr std::string_view kSetColour = "#fff8cc";
constexpr std::string_view kSetEdgeColour = "#c8b560";
// The paper colour fills the background and also draws the slanted gap across a bar cut at the
// scale's end.
constexpr std::string_view kPaperColour = "#ffffff";
constexpr std::string_view kGridColour = "#d0d0d0";
constexpr std::string_view kNoteColour = "#555555";
constexpr std::string_view kInkColour = "#222222";

// Sizes are in SVG user units; the width is fixed, and paint derives the height from the row count
// and the legend's lines.
constexpr double kWidth = 720.0;
constexpr double kMargin = 16.0;
constexpr double kRowHeight = 20.0;
constexpr double kBarHeight = 14.0;
// The top of the first row. Above it sit the title (y 26), the note (y 46), the cumulative scale's
// name (y 68), its labels (y 84) and its axis (y 92).
constexpr double kRowsTop = 98.0;
constexpr double kLegendLineHeight = 18.0;
// A generous mean advance of a 12 px sans-serif character: labels are placed by an estimate of
// their width, since the viewer picks the font.
constexpr double kCharWidth = 7.5;
// Longer names are cut beside their bar; the bar's tooltip holds the whole name. Room for
// shorter names than kShortestLabel keeps the bars off the edge.
constexpr std::size_t kLongestLabel = 24;
constexpr std::size_t kShortestLabel = 5;
// Right of the plot, for the weight written at the end of the longest bar.
constexpr double kValueRoom = 56.0;

// The characters XML cannot hold as text: markup, and the two non-characters it forbids.
constexpr std::array<EscapedText::Replacement, 6> kXmlText{{
    {"&", "&amp;"},
    {"<", "&lt;"},
    {">", "&gt;"},
    {"\"", "&quot;"},
    {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},
    {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},
}};

// Every coordinate is written with one decimal place.
std::string coordinate(double value) {
    return NumberMask::format(value, 1, false);
}

// For example "1 model", "3 models" and "0 models".
std::string models(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " model" : " models");
}

void escaped(OutputBuffer& svg, std::string_view text) {
    EscapedText::append(svg, text, kXmlText);
}

// A complete element on one line with escaped content, used for the chart's title and each bar's
// tooltip.
void element(OutputBuffer& svg, std::string_view name, std::string_view text) {
    svg.append('<');
    svg.append(name);
    svg.append('>');
    escaped(svg, text);
    svg.append("</");
    svg.append(name);
    svg.append(">\n");
}

// `more` holds further attributes, each with a blank before it.
void rect(OutputBuffer& svg, double x, double y, double width, double height, std::string_view fill,
          std::string_view more) {
    svg.append("<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
               coordinate(width) + "\" height=\"" + coordinate(height) + "\" fill=\"");
    svg.append(fill);
    svg.append('"');
    svg.append(more);
    svg.append("/>\n");
}

void text(OutputBuffer& svg, double x, double y, std::string_view content, std::string_view more) {
    svg.append("<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\"");
    svg.append(more);
    svg.append('>');
    escaped(svg, content);
    svg.append("</text>\n");
}

void line(OutputBuffer& svg, double x1, double y1, double x2, double y2, std::string_view more) {
    svg.append("<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
               coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"");
    svg.append(more);
    svg.append("/>\n");
}

void mark(OutputBuffer& svg, double x, double y) {
    svg.append("<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) +
               "\" r=\"2.5\" fill=\"");
    svg.append(kCumulativeColour);
    svg.append("\"/>\n");
}

// Room for the 16-unit key and its gap (22), the label's estimated width, and 18 before the next
// entry. "best model" takes 22 + 10 × 7.5 + 18 = 115.
double entryWidth(std::string_view label) {
    return 22.0 + static_cast<double>(Utf8Text::length(label)) * kCharWidth + 18.0;
}

// A name longer than kLongestLabel keeps its first 23 characters plus an ellipsis, so a cut name
// is exactly 24 long.
std::string cutName(std::string_view name) {
    if (Utf8Text::length(name) <= kLongestLabel)
        return std::string(name);
    return std::string(Utf8Text::leading(name, kLongestLabel - 1)) + "\u2026";
}

// multiple * 10^power as the double nearest it on every platform: every power of ten up to
// 10^22 is a double, and std::pow is not correctly rounded everywhere (MinGW's 5 * pow(10, -8)
// is nine units in the last place off 5e-8).
double roundStep(int multiple, int power) {
    // Exact powers of ten are built by repeated multiplication, so one rounding, in the final
    // division or multiplication, makes the result. roundStep(5, -8) is 5 / 1e8.
    double scale = 1.0;
    for (int i = 0; i < std::abs(power); ++i)
        scale *= 10.0;
    return power < 0 ? multiple / scale : multiple * scale;
}

} // namespace

// The exponent comes from largest / 5, because at most five steps must reach it. It is floored, so
// 5 × 10^(exponent+1) always exceeds `largest` and the loop stops at the latest on 10. Example:
// 0.62 gives 0.124, exponent −1; step 0.1 reaches only 0.5, so step 0.2 is taken with 1 decimal
// and ceil(3.1) = 4 steps, a top of 0.8.
WeightChart::Scale WeightChart::scaleReaching(double largest) {
    const int exponent = static_cast<int>(std::floor(std::log10(largest / 5.0)));
    Scale scale;
    for (const int multiple : {1, 2, 5, 10}) {
        const int power = multiple == 10 ? exponent + 1 : exponent;
        scale.step = roundStep(multiple == 10 ? 1 : multiple, power);
        scale.decimals = std::max(1, -power);
        // A multiple stops the loop as soon as five of its steps reach `largest`, so the smallest
        // of 1, 2, 5 and 10 that does is kept.
        if (largest <= 5.0 * scale.step)
            break;
    }
    // The 1e-9 keeps an exact fit from gaining a step: for 1.0 the step is 0.2, and 1.0 / 0.2 may
    // land just above 5, which would otherwise round up to 6. The floor of one step covers the
    // smallest quotients.
    scale.steps =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(largest / scale.step - 1e-9)));
    return scale;
}

// Rows arrive in ranking order. The first min(count, kMostBars) are kept whole; every later one
// adds to the rest's count and its RunningTotal of weights, and sets restInSet if it is in the
// confidence set. inSet counts over all rows.
WeightChart::Content WeightChart::gather(const ModelSet& set, const Statistics& statistics,
                                         const Ranking& ranking) {
    Content content;
    const std::size_t drawn = std::min(set.count(), kMostBars);
    content.drawn.reserve(drawn);
    RunningTotal rest;
    Ranking::Walk walk = ranking.walk(set, statistics);
    TableRow row;
    while (walk.next(row)) {
        content.inSet += row.inConfidenceSet ? 1 : 0;
        if (content.drawn.size() < drawn) {
            content.drawn.push_back(row);
            continue;
        }
        ++content.restCount;
        rest.add(row.model.weight);
        content.restInSet = content.restInSet || row.inConfidenceSet;
    }
    content.restWeight = rest.total();
    return content;
}

// The members are set in declaration order, so content_ is bound before labelWidth reads it for
// plotLeft_. The scale comes from the first drawn row's weight, which is the best in ranked order,
// so at least one row must be drawn. Only the rest's bar can then pass the scale's top.
WeightChart::WeightChart(const Content& content, const Ranking& ranking, const ChartTitle& title)
    : content_(content), ranking_(ranking), title_(title),
      rows_(content.drawn.size() + (content.restCount > 0 ? 1 : 0)),
      plotLeft_(kMargin + labelWidth() + 6.0), plotRight_(kWidth - kMargin - kValueRoom),
      scale_(scaleReaching(content.drawn.front().model.weight)) {}

// The Content lives on this stack frame while the temporary chart refers to it. The finished SVG
// goes to `out` in one write.
void WeightChart::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                        const Ranking& ranking, const ChartTitle& title) {
    if (!ranking.isRanked())
        throw std::invalid_argument("the weight chart needs ranked rows");
    const Content content = gather(set, statistics, ranking);
    OutputBuffer svg;
    WeightChart(content, ranking, title).paint(svg);
    const std::string_view text = svg.text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WeightChart::paint(OutputBuffer& svg) const {
    // Example: with 3 rows the rows end at 98 + 60 = 158, the legend starts at 216, and one legend
    // line makes the height 216 + 18 + 8 = 242.
    const double height = legendTop() + legendLines() * kLegendLineHeight + 8.0;
    const std::string width = coordinate(kWidth);
    svg.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
               width + "\" height=\"" + coordinate(height) + "\" viewBox=\"0 0 " + width + " " +
               coordinate(height) + "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" +
               std::string(kInkColour) + "\">\n");
    element(svg, "title", titleText());
    // SVG paints in document order, so the background comes first, the confidence shading lies
    // under the bars, and the cumulative line and legend lie over them.
    rect(svg, 0.0, 0.0, kWidth, height, kPaperColour, "");
    paintHeader(svg);
    paintConfidenceSet(svg);
    paintWeightScale(svg);
    paintCumulativeScale(svg);
    for (std::size_t i = 0; i < content_.drawn.size(); ++i)
        paintModel(svg, i, content_.drawn[i]);
    if (content_.restCount > 0)
        paintRest(svg);
    paintCumulativeLine(svg);
    paintLegend(svg);
    svg.append("</svg>\n");
}

// The label column fits the longest cut name or the rest's label, but never narrows below
// kShortestLabel characters. At 24 characters it is 180 wide, which puts plotLeft_ at 16 + 180 + 6
// = 202.
double WeightChart::labelWidth() const {
    std::size_t longest = std::max(kShortestLabel, Utf8Text::length(restLabel()));
    for (const TableRow& row : content_.drawn)
        longest = std::max(longest, Utf8Text::length(cutName(row.model.name)));
    return static_cast<double>(longest) * kCharWidth;
}

double WeightChart::rowTop(std::size_t row) const {
    return kRowsTop + static_cast<double>(row) * kRowHeight;
}

// Maps 0 to plotLeft_ and scale_.top() to plotRight_ (720 − 16 − 56 = 648).
double WeightChart::weightX(double weight) const {
    return plotLeft_ + weight / scale_.top() * (plotRight_ - plotLeft_);
}

double WeightChart::cumulativeX(double cumulative) const {
    return plotLeft_ + cumulative * (plotRight_ - plotLeft_);
}

// The rest's row, past the drawn ones, is placed at a cumulative weight of 1.0.
double WeightChart::cumulative(std::size_t row) const {
    return row < content_.drawn.size() ? content_.drawn[row].cumulativeWeight : 1.0;
}

std::string WeightChart::titleText() const {
    return "Akaike weights by " + std::string(title_.criterion) + ": " +
           Utf8Text::quotable(title_.file, 60);
}

std::string WeightChart::restLabel() const {
    return content_.restCount > 0 ? models(content_.restCount) + " more" : std::string();
}

void WeightChart::paintHeader(OutputBuffer& svg) const {
    text(svg, kMargin, 26.0, titleText(), " font-size=\"16\" font-weight=\"bold\"");
    // With 150 models: "150 models, best first; the best 99 drawn, the other 51 as one bar".
    std::string note = models(content_.drawn.size() + content_.restCount) + ", best first";
    if (content_.restCount > 0)
        note += "; the best " + std::to_string(content_.drawn.size()) + " drawn, the other " +
                std::to_string(content_.restCount) + " as one bar";
    if (ranking_.hasConfidenceSet())
        note += "; " + std::to_string(content_.inSet) + " in the confidence set";
    text(svg, kMargin, 46.0, note, " fill=\"" + std::string(kNoteColour) + "\"");
}

void WeightChart::paintConfidenceSet(OutputBuffer& svg) const {
    if (!ranking_.hasConfidenceSet())
        return;
    // The shading is one band from the top row down. It covers the drawn rows in the set, capped
    // at the drawn count, plus the rest's row when any of the rest is in the set. With 120 of 150
    // in the set and 99 drawn, it covers 99 + 1 = 100 rows.
    const std::size_t shaded =
        std::min(content_.inSet, content_.drawn.size()) + (content_.restInSet ? 1 : 0);
    rect(svg, kMargin, rowTop(0), kWidth - 2.0 * kMargin, rowTop(shaded) - rowTop(0), kSetColour,
         "");
}

void WeightChart::paintWeightScale(OutputBuffer& svg) const {
    const double axis = rowsBottom() + 4.0;
    const std::string grid = " stroke=\"" + std::string(kGridColour) + "\"";
    // Ticks run from 0 to the top inclusive: 4 steps of 0.2 label 0, 0.2, 0.4, 0.6 and 0.8. Each
    // grid line spans from just above the rows to just below the axis.
    for (std::size_t i = 0; i <= scale_.steps; ++i) {
        const double value = static_cast<double>(i) * scale_.step;
        const double x = weightX(value);
        line(svg, x, kRowsTop - 6.0, x, axis + 4.0, grid);
        text(svg, x, axis + 18.0, NumberMask::format(value, scale_.decimals, false),
             " text-anchor=\"middle\"");
    }
    line(svg, plotLeft_, axis, plotRight_, axis, " stroke=\"" + std::string(kInkColour) + "\"");
    text(svg, (plotLeft_ + plotRight_) / 2.0, axis + 36.0, "Akaike weight",
         " text-anchor=\"middle\"");
}

void WeightChart::paintCumulativeScale(OutputBuffer& svg) const {
    // The cumulative scale always runs from 0 to 1 in quarters, on an axis just above the first
    // row.
    const double axis = kRowsTop - 6.0;
    const std::string stroke = " stroke=\"" + std::string(kCumulativeColour) + "\"";
    const std::string colour =
        " text-anchor=\"middle\" fill=\"" + std::string(kCumulativeColour) + "\"";
    for (const double value : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double x = cumulativeX(value);
        line(svg, x, axis - 4.0, x, axis, stroke);
        text(svg, x, axis - 8.0, NumberMask::format(value, 2, false), colour);
    }
    line(svg, plotLeft_, axis, plotRight_, axis, stroke);
    text(svg, (plotLeft_ + plotRight_) / 2.0, axis - 24.0, "cumulative weight", colour);
}

// A bar, its label at the left, its weight at its end, and a tooltip. A weight beyond the scale,
// which only the bar of the rest can have, is cut at the scale's end with a gap across it.
void WeightChart::paintBar(OutputBuffer& svg, std::size_t row, std::string_view label,
                           std::string_view tooltip, double weight, std::string_view fill,
                           std::string_view more) const {
    // A 14-unit bar is centred in its 20-unit row, 3 units from its top.
    const double top = rowTop(row);
    const double barTop = top + (kRowHeight - kBarHeight) / 2.0;
    const bool cut = weight > scale_.top();
    const double end = cut ? plotRight_ : weightX(weight);
    svg.append("<g>\n");
    element(svg, "title", tooltip);
    rect(svg, plotLeft_, barTop, end - plotLeft_, kBarHeight, fill, more);
    if (cut) {
        // The gap is a slanted paper-coloured band 16 units before the cut end, one unit past the
        // bar at top and bottom.
        const double gap = end - 16.0;
        svg.append("<polygon fill=\"" + std::string(kPaperColour) + "\" points=\"" +
                   coordinate(gap) + "," + coordinate(barTop + kBarHeight + 1.0) + " " +
                   coordinate(gap + 4.0) + "," + coordinate(barTop - 1.0) + " " +
                   coordinate(gap + 9.0) + "," + coordinate(barTop - 1.0) + " " +
                   coordinate(gap + 5.0) + "," + coordinate(barTop + kBarHeight + 1.0) + "\"/>\n");
    }
    text(svg, plotLeft_ - 6.0, top + 14.0, label, " text-anchor=\"end\"");
    // The weight follows the bar's end. For a cut bar that is plotRight_, whose kValueRoom holds
    // it.
    text(svg, end + 6.0, top + 14.0, NumberMask::weight(weight), "");
    svg.append("</g>\n");
}

void WeightChart::paintModel(OutputBuffer& svg, std::size_t row, const TableRow& model) const {
    const std::string tooltip = std::string(model.model.name) + ": rank " +
                                std::to_string(model.rank) + ", weight " +
                                NumberMask::weight(model.model.weight) + ", cumulative weight " +
                                NumberMask::weight(model.cumulativeWeight);
    // Every row of rank 1 gets the best colour.
    paintBar(svg, row, cutName(model.model.name), tooltip, model.model.weight,
             model.rank == 1 ? kBestColour : kOtherColour, "");
}

void WeightChart::paintRest(OutputBuffer& svg) const {
    const std::string tooltip =
        restLabel() + ": weight " + NumberMask::weight(content_.restWeight) + " together";
    // The rest's bar takes the row after the last drawn one and is drawn at half opacity.
    paintBar(svg, content_.drawn.size(), restLabel(), tooltip, content_.restWeight, kOtherColour,
             " fill-opacity=\"0.5\"");
}

void WeightChart::paintCumulativeLine(OutputBuffer& svg) const {
    const auto centre = [this](std::size_t row) { return rowTop(row) + kRowHeight / 2.0; };
    svg.append("<polyline fill=\"none\" stroke=\"");
    svg.append(kCumulativeColour);
    svg.append("\" stroke-width=\"1.5\" points=\"");
    // One point for each row, including the rest's, at that row's cumulative weight and vertical
    // centre.
    for (std::size_t i = 0; i < rows_; ++i) {
        if (i > 0)
            svg.append(' ');
        svg.append(coordinate(cumulativeX(cumulative(i))) + "," + coordinate(centre(i)));
    }
    svg.append("\"/>\n");
    // The marks are drawn after the line so they sit on top of it.
    for (std::size_t i = 0; i < rows_; ++i)
        mark(svg, cumulativeX(cumulative(i)), centre(i));
}

std::vector<WeightChart::LegendEntry> WeightChart::legendEntries() const {
    std::vector<LegendEntry> entries{{Key::Best, "best model"},
                                     {Key::Other, "other models"},
                                     {Key::Cumulative, "cumulative weight (upper scale)"}};
    // The confidence-set entry appears only when the ranking gives a level, which is written in
    // shortest form.
    if (const std::optional<double> level = ranking_.confidenceLevel()) {
        OutputBuffer text;
        text.appendShortest(*level);
        entries.push_back({Key::ConfidenceSet, "confidence set, P = " + std::string(text.text())});
    }
    return entries;
}

// The legend's entries side by side, on as many lines as they need.
double WeightChart::legendLines() const {
    // This wraps exactly as paintLegend does, and the two must stay in step or the height will not
    // fit the legend. An entry at the start of a line is placed even when it is wider than the
    // line.
    double x = kMargin;
    double lines = 1.0;
    for (const LegendEntry& entry : legendEntries()) {
        if (x > kMargin && x + entryWidth(entry.label) > kWidth - kMargin) {
            x = kMargin;
            ++lines;
        }
        x += entryWidth(entry.label);
    }
    return lines;
}

void WeightChart::paintLegend(OutputBuffer& svg) const {
    double x = kMargin;
    double y = legendTop();
    for (const LegendEntry& entry : legendEntries()) {
        if (x > kMargin && x + entryWidth(entry.label) > kWidth - kMargin) {
            x = kMargin;
            y += kLegendLineHeight;
        }
        paintLegendKey(svg, entry.key, x, y);
        text(svg, x + 22.0, y + 4.0, entry.label, "");
        x += entryWidth(entry.label);
    }
}

// Each key is 16 wide and centred on `y`: a 12-high swatch, or for the cumulative weight a line
// with its mark in the middle.
void WeightChart::paintLegendKey(OutputBuffer& svg, Key key, double x, double y) {
    switch (key) {
    case Key::Cumulative:
        line(svg, x, y, x + 16.0, y,
             " stroke=\"" + std::string(kCumulativeColour) + "\" stroke-width=\"1.5\"");
        mark(svg, x + 8.0, y);
        break;
    case Key::Best:
        rect(svg, x, y - 6.0, 16.0, 12.0, kBestColour, "");
        break;
    case Key::Other:
        rect(svg, x, y - 6.0, 16.0, 12.0, kOtherColour, "");
        break;
    case Key::ConfidenceSet:
        rect(svg, x, y - 6.0, 16.0, 12.0, kSetColour,
             " stroke=\"" + std::string(kSetEdgeColour) + "\"");
        break;
    }
}

} // namespace ostrel
