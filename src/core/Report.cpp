// SPDX-License-Identifier: GPL-3.0-or-later
#include "Report.h"

#include "NumberMask.h"
#include "OstrelVersion.h"
#include "Utf8Text.h"

#include <string_view>

namespace ostrel {
namespace {

constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kAicWidth = 25;
constexpr std::size_t kDifferenceWidth = 25;
constexpr std::size_t kWeightWidth = 23;
constexpr std::size_t kRatioWidth = 20;
constexpr std::size_t kHeaderLabelWidth = 20;

// Cells 1 to 4 shrink by one for each character of their value: the value and W - 2L blanks.
// A value too long for that is still written whole, with one blank to part it from the next.
void appendShrinkingCell(std::string& row, std::string_view value, std::size_t width) {
    const std::size_t length = Utf8Text::length(value);
    row += value;
    row.append(2 * length <= width ? width - 2 * length : 1, ' ');
}

void appendFixedCell(std::string& row, std::string_view value, std::size_t width) {
    const std::size_t length = Utf8Text::length(value);
    row += value;
    row.append(width > length ? width - length : 0, ' ');
}

std::string ruleLine() {
    return std::string(50, '=');
}

std::string headerLine() {
    std::string line;
    for (const char* label : {"Model", " AIC", "\u2206AIC", "weight", "ER"})
        appendFixedCell(line, label, kHeaderLabelWidth);
    return line;
}

} // namespace

std::string Report::row(const ModelEntry& model) {
    std::string row;
    row.reserve(128);
    appendShrinkingCell(row, model.name, kNameWidth);
    appendShrinkingCell(row, NumberMask::aic(model.aic), kAicWidth);
    appendShrinkingCell(row, NumberMask::difference(model.deltaAic), kDifferenceWidth);
    appendShrinkingCell(row, NumberMask::weight(model.weight), kWeightWidth);
    appendFixedCell(row, NumberMask::evidenceRatio(model.evidenceRatio), kRatioWidth);
    return row;
}

std::string Report::build(const ModelSet& set, const ReportStamp& stamp, const Ranking& ranking) {
    std::string text;
    text.reserve(1024 + 128 * set.count);
    const auto line = [&text](std::string_view content) {
        text += content;
        text += kLineEnd;
    };
    line("Date: " + stamp.dateText + "  " + stamp.timeText);
    line("File: " + stamp.fileText);
    line("");
    line(ruleLine());
    line(headerLine());
    line(ruleLine());
    Ranking::Walk walk = ranking.walk(set);
    for (TableRow tableRow; walk.next(tableRow);)
        line(row(set.models[tableRow.index]));
    line(ruleLine());
    line("");
    line("");
    line(std::string("  ") + kCopyrightNotice);
    line("");
    line("");
    return text;
}

} // namespace ostrel
