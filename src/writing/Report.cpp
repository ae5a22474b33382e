// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/Report.h"

#include "OstrelVersion.h"
#include "text/Utf8Text.h"
#include "writing/NumberMask.h"
#include "writing/OrderedRowWriter.h"
#include "writing/ReportTime.h"

#include <sstream>
#include <string_view>
#include <utility>

namespace ostrel {
namespace {

// The window's names are cut to 8 characters; so are the report's, whatever the set keeps.
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kAicWidth = 25;
constexpr std::size_t kDifferenceWidth = 25;
constexpr std::size_t kWeightWidth = 23;
constexpr std::size_t kRatioWidth = 20;
constexpr std::size_t kHeaderLabelWidth = 20;

// Cells 1 to 4 shrink by one for each character of their value: the value and W - 2L blanks.
// A value too long for that is still written whole, with one blank to part it from the next.
void appendShrinkingCell(OutputBuffer& row, std::string_view value, std::size_t width) {
    const std::size_t length = Utf8Text::length(value);
    row.append(value);
    row.append(2 * length <= width ? width - 2 * length : 1, ' ');
}

void appendFixedCell(OutputBuffer& row, std::string_view value, std::size_t width) {
    const std::size_t length = Utf8Text::length(value);
    row.append(value);
    row.append(width > length ? width - length : 0, ' ');
}

std::string ruleLine() {
    return std::string(50, '=');
}

// The second and third labels name the criterion ranked by: " AIC" and "\u2206AIC", or
// " AICc" and "\u2206AICc".
std::string headerLine(const std::string& criterion) {
    OutputBuffer line;
    for (const std::string& label : {std::string("Model"), " " + criterion, "\u2206" + criterion,
                                     std::string("weight"), std::string("ER")})
        appendFixedCell(line, label, kHeaderLabelWidth);
    return std::string(line.text());
}

} // namespace

ReportStamp ReportStamp::now(std::string fileText) {
    ReportTime time = ReportTime::now();
    return {std::move(time.dateText), std::move(time.timeText), std::move(fileText)};
}

std::string Report::shownName(std::string_view name) {
    return Utf8Text::withoutControls(Utf8Text::leading(name, kNameLength));
}

void Report::appendRow(OutputBuffer& text, const ModelEntry& model) {
    appendShrinkingCell(text, shownName(model.name), kNameWidth);
    appendShrinkingCell(text, NumberMask::aic(model.criterion), kAicWidth);
    appendShrinkingCell(text, NumberMask::difference(model.delta), kDifferenceWidth);
    appendShrinkingCell(text, NumberMask::weight(model.weight), kWeightWidth);
    appendFixedCell(text, NumberMask::evidenceRatio(model.evidenceRatio), kRatioWidth);
}

std::string Report::row(const ModelEntry& model) {
    OutputBuffer row;
    appendRow(row, model);
    return std::string(row.text());
}

void Report::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                   const ReportStamp& stamp, const Ranking& ranking) {
    // Every line is made, and the rows' writer takes its memory, before the first byte goes out:
    // memory running short then leaves the stream untouched.
    const std::string head =
        "Date: " + stamp.dateText + "  " + stamp.timeText + kLineEnd +
        "File: " + Utf8Text::withoutControls(stamp.fileText) + kLineEnd + kLineEnd + ruleLine() +
        kLineEnd + headerLine(statistics.criterion().name()) + kLineEnd + ruleLine() + kLineEnd;
    const std::string tail = ruleLine() + kLineEnd + kLineEnd + kLineEnd + "  " + kCopyrightNotice +
                             kLineEnd + kLineEnd + kLineEnd;
    OrderedRowWriter rows(set, statistics, ranking,
                          [](OutputBuffer& text, std::size_t, const TableRow& row) {
                              appendRow(text, row.model);
                              text.append(kLineEnd);
                          });
    out << head;
    rows.write(out);
    out << tail;
}

std::string Report::build(const ModelSet& set, const Statistics& statistics,
                          const ReportStamp& stamp, const Ranking& ranking) {
    std::ostringstream text;
    write(text, set, statistics, stamp, ranking);
    return std::move(text).str();
}

} // namespace ostrel
