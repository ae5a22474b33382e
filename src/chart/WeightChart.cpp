// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/WeightChart.h"

#include "chart/ChartLabels.h"
#include "chart/SvgCanvas.h"
#include "chart/TextWidth.h"
#include "model/RunningTotal.h"
#include "text/Utf8Text.h"
#include "writing/NumberMask.h"
#include "writing/OutputBuffer.h"
#include "writing/TableColumn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace ostrel {
namespace {

// The logo's colours: its best bar's dark red, its other bars' blue, its rim's darker blue and
// its face's pale yellow.
constexpr std::string_view kBestColour = "#800002";
constexpr std::string_view kOtherColour = "#3d67a8";
constexpr std::string_view kCumulativeColour = "#17306a";
constexpr std::string_view kSetColour = "#fff8cc";
constexpr std::string_view kSetEdgeColour = "#c8b560";
constexpr std::string_view kPaperColour = "#ffffff";
constexpr std::string_view kGridColour = "#d0d0d0";
constexpr std::string_view kNoteColour = "#555555";
constexpr std::string_view kInkColour = "#222222";

constexpr double kFontSize = 12.0;
constexpr double kTitleSize = 16.0;
constexpr double kDefaultWidth = 720.0;
constexpr double kMargin = 16.0;
constexpr double kTitleBaseline = 30.0;
constexpr double kTitleLineHeight = 21.0;
constexpr double kSubtitleLineHeight = 17.0;
constexpr double kRowHeight = 20.0;
constexpr double kBarHeight = 14.0;
constexpr double kLegendLineHeight = 18.0;
// Longer names are cut in the middle beside their bar; the bar's tooltip holds the whole name.
constexpr std::size_t kLongestLabel = 24;
constexpr double kLabelGap = 8.0;
// Right of the weight axis's end, for the weight written at the end of a bar as long as it.
constexpr double kValueRoom = 56.0;
constexpr double kPanelGap = 16.0;
constexpr double kCumulativeWidth = 120.0;
constexpr double kNarrowestBars = 300.0;
// The most characters of a title and of the file's name shown, before they are cut to fit.
constexpr std::size_t kLongestTitle = 200;
constexpr std::size_t kLongestFileName = 60;

std::string models(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " model" : " models");
}

double textWidth(std::string_view text) {
    return TextWidth::of(text, kFontSize);
}

double legendEntryWidth(std::string_view label) {
    return 22.0 + textWidth(label) + 18.0;
}

double titleWidth(std::string_view text) {
    return TextWidth::ofBold(text, kTitleSize);
}

double widestText(const std::vector<std::string>& texts) {
    double widest = 0.0;
    for (const std::string& text : texts)
        widest = std::max(widest, textWidth(text));
    return widest;
}

// `name` cut in the middle to the most characters that fit `room`, at least kLongestLabel.
std::string longestCut(std::string_view name, double room) {
    for (std::size_t longest = Utf8Text::length(name); longest > kLongestLabel; --longest) {
        std::string label = ChartLabels::middleCut(name, longest);
        if (textWidth(label) <= room)
            return label;
    }
    return ChartLabels::middleCut(name, kLongestLabel);
}

// The bars' labels, cut to kLongestLabel characters. Names told apart by longer labels widen the
// column of labels; the other labels then take as many characters as fit in it, rather than
// leave its room empty. Where two of those longer cuts meet, both keep their shorter labels,
// which are apart.
std::vector<std::string> barLabels(const std::vector<std::string_view>& names) {
    const std::vector<std::string> cut = ChartLabels::of(names, kLongestLabel);
    const double room = widestText(cut);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < names.size(); ++i)
        labels.push_back(cut[i] == names[i] ? cut[i] : longestCut(names[i], room));
    for (const std::vector<std::size_t>& group : ChartLabels::clashes(names, labels))
        for (const std::size_t i : group)
            labels[i] = cut[i];
    return ChartLabels::clashes(names, labels).empty() ? labels : cut;
}

// Any bytes made safe to show and cut at the end, with an ellipsis, to at most `longest`
// characters and to fit `room` pixels as `width` measures.
std::string fitted(std::string_view text, std::size_t longest, double room,
                   double (*width)(std::string_view)) {
    for (std::size_t count = std::min(longest, text.size()); count > 0; --count) {
        std::string shown = Utf8Text::quotable(text, count);
        if (width(shown) <= room)
            return shown;
    }
    return {};
}

// `pieces` joined by `separator` into lines of at most `room` pixels as `width` measures; a
// piece wider than that is a line of its own.
std::vector<std::string> wrapped(const std::vector<std::string>& pieces, std::string_view separator,
                                 double room, double (*width)(std::string_view)) {
    std::vector<std::string> lines;
    for (const std::string& piece : pieces) {
        if (!lines.empty() && width(lines.back() + std::string(separator) + piece) <= room)
            lines.back().append(separator).append(piece);
        else
            lines.push_back(piece);
    }
    return lines;
}

// A title on as many lines as it needs, broken at its blanks; a word wider than a line is cut.
std::vector<std::string> titleLines(std::string_view title, double room) {
    const std::string shown = Utf8Text::quotable(title, kLongestTitle);
    std::vector<std::string> words;
    for (std::size_t start = 0; start < shown.size();) {
        const std::size_t end = std::min(shown.find(' ', start), shown.size());
        if (end > start)
            words.push_back(
                fitted(shown.substr(start, end - start), kLongestTitle, room, titleWidth));
        start = end + 1;
    }
    return wrapped(words, " ", room, titleWidth);
}

std::string attribute(std::string_view name, std::string_view value) {
    std::string text(" ");
    text.append(name).append("=\"").append(value).append("\"");
    return text;
}

// A label ends at the bars. One in a script written right to left keeps its own order, isolated,
// and the left-to-right direction that puts its end at the bars even where the page the chart is
// shown in reads right to left.
std::string labelAttributes(std::string_view label) {
    std::string attributes = attribute("text-anchor", "end");
    if (Utf8Text::holdsRightToLeftScript(label))
        attributes += attribute("direction", "ltr") + attribute("unicode-bidi", "isolate");
    return attributes;
}

// multiple * 10^power as the double nearest it on every platform: every power of ten up to
// 10^22 is a double, and std::pow is not correctly rounded everywhere (MinGW's 5 * pow(10, -8)
// is nine units in the last place off 5e-8).
double roundStep(int multiple, int power) {
    double scale = 1.0;
    for (int i = 0; i < std::abs(power); ++i)
        scale *= 10.0;
    return power < 0 ? multiple / scale : multiple * scale;
}

} // namespace

WeightChart::Scale WeightChart::scaleReaching(double largest) {
    const int exponent = static_cast<int>(std::floor(std::log10(largest / 5.0)));
    Scale scale;
    for (const int multiple : {1, 2, 5, 10}) {
        const int power = multiple == 10 ? exponent + 1 : exponent;
        scale.step = roundStep(multiple == 10 ? 1 : multiple, power);
        scale.decimals = std::max(1, -power);
        if (largest <= 5.0 * scale.step)
            break;
    }
    scale.steps =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(largest / scale.step - 1e-9)));
    return scale;
}

std::string WeightChart::weightName(std::string_view criterion) {
    return criterion == "AIC" ? "Akaike weight" : std::string(criterion) + " weight";
}

WeightChart::Content WeightChart::gather(const ModelSet& set, const Statistics& statistics,
                                         const Ranking& ranking, std::size_t top) {
    Content content;
    const std::size_t drawn = std::min(set.count(), top);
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

WeightChart::WeightChart(const Content& content, const Ranking& ranking,
                         const ChartOptions& options)
    : content_(content), ranking_(ranking), options_(options),
      rows_(content.drawn.size() + (content.restCount > 0 ? 1 : 0)),
      scale_(scaleReaching(options.fittedAxis ? content.drawn.front().model.weight : 1.0)) {
    layOut();
}

void WeightChart::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                        const Ranking& ranking, const ChartOptions& options) {
    if (!ranking.isRanked())
        throw std::invalid_argument("the weight chart needs ranked rows");
    const Content content =
        gather(set, statistics, ranking,
               std::clamp<std::size_t>(options.top.value_or(kMostBars), 1, kMostBars));
    OutputBuffer buffer;
    SvgCanvas svg(buffer);
    WeightChart(content, ranking, options).paint(svg);
    const std::string_view text = buffer.text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The columns from left to right: the labels, the bars with room for their values, the
// cumulative panel. The bars take what the others leave of the usual width, and the chart grows
// wider rather than squeeze them.
void WeightChart::layOut() {
    std::vector<std::string> shown;
    for (const TableRow& row : content_.drawn)
        shown.push_back(Utf8Text::withoutReordering(row.model.name));
    labels_ = barLabels({shown.begin(), shown.end()});
    restLabel_ = content_.restCount > 0 ? models(content_.restCount) + " more" : std::string();
    labelRight_ = kMargin + std::max(textWidth(restLabel_), widestText(labels_));
    barLeft_ = labelRight_ + kLabelGap;
    const double besideBars = kValueRoom + kPanelGap + kCumulativeWidth + kMargin;
    barRight_ = barLeft_ + std::max({kDefaultWidth - besideBars - barLeft_, kNarrowestBars,
                                     textWidth(axisName()) + 2.0 * kLabelGap});
    cumulativeLeft_ = barRight_ + kValueRoom + kPanelGap;
    cumulativeRight_ = cumulativeLeft_ + kCumulativeWidth;
    // A whole number of pixels, which a renderer draws the picture at.
    width_ = std::ceil(cumulativeRight_ + kMargin);

    const double room = width_ - 2.0 * kMargin;
    title_ = titleLines(options_.title.value_or(weightName(options_.criterion) + "s"), room);
    subtitle_ = wrapped(subtitlePhrases(), "; ", room, textWidth);
    rowsTop_ =
        subtitleTop() + static_cast<double>(subtitle_.size() - 1) * kSubtitleLineHeight + 16.0;
}

// The baseline of the subtitle's first line, under the title's last.
double WeightChart::subtitleTop() const {
    if (title_.empty())
        return 24.0;
    return kTitleBaseline + static_cast<double>(title_.size() - 1) * kTitleLineHeight + 22.0;
}

// The file and the count first, then what is drawn and the confidence set.
std::vector<std::string> WeightChart::subtitlePhrases() const {
    const std::string count =
        ": " + models(content_.drawn.size() + content_.restCount) + ", best first";
    const double room = width_ - 2.0 * kMargin - textWidth(count);
    std::vector<std::string> phrases{fitted(options_.file, kLongestFileName, room, textWidth) +
                                     count};
    if (content_.restCount > 0)
        phrases.push_back("the best " + std::to_string(content_.drawn.size()) +
                          " drawn, the other " + std::to_string(content_.restCount) +
                          " as one bar");
    if (ranking_.hasConfidenceSet())
        phrases.push_back(std::to_string(content_.inSet) + " in the confidence set");
    return phrases;
}

std::string WeightChart::axisName() const {
    std::string name = weightName(options_.criterion);
    if (options_.fittedAxis)
        name += " (axis ends at " + NumberMask::format(scale_.top(), scale_.decimals, false) +
                ", not at 1)";
    return name;
}

double WeightChart::rowTop(std::size_t row) const {
    return rowsTop_ + static_cast<double>(row) * kRowHeight;
}

double WeightChart::weightX(double weight) const {
    return barLeft_ + weight / scale_.top() * (barRight_ - barLeft_);
}

double WeightChart::cumulativeX(double cumulative) const {
    return cumulativeLeft_ + cumulative * kCumulativeWidth;
}

double WeightChart::cumulative(std::size_t row) const {
    return row < content_.drawn.size() ? content_.drawn[row].cumulativeWeight : 1.0;
}

void WeightChart::paint(SvgCanvas& svg) const {
    const std::vector<std::pair<double, double>> legend = legendPlaces();
    const double height = legend.back().second + 16.0;
    const std::string width = SvgCanvas::coordinate(width_);
    svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
            width + "\" height=\"" + SvgCanvas::coordinate(height) + "\" viewBox=\"0 0 " + width +
            " " + SvgCanvas::coordinate(height) +
            "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" + std::string(kInkColour) +
            "\">\n");
    const std::string named = weightName(options_.criterion) + "s";
    const std::string_view title = options_.title.value_or(named);
    svg.element("title", Utf8Text::quotable(title.empty() ? named : title, kLongestTitle));
    svg.rect(0.0, 0.0, width_, height, kPaperColour);
    paintHeader(svg);
    paintConfidenceSet(svg);
    paintWeightScale(svg);
    paintCumulativeScale(svg);
    for (std::size_t i = 0; i < content_.drawn.size(); ++i)
        paintModel(svg, i);
    if (content_.restCount > 0)
        paintRest(svg);
    paintCumulativeLine(svg);
    paintLegend(svg, legend);
    svg.raw("</svg>\n");
}

void WeightChart::paintHeader(SvgCanvas& svg) const {
    for (std::size_t i = 0; i < title_.size(); ++i)
        svg.text(kMargin, kTitleBaseline + static_cast<double>(i) * kTitleLineHeight, title_[i],
                 " font-size=\"16\" font-weight=\"bold\"");
    double baseline = subtitleTop();
    for (const std::string& line : subtitle_) {
        svg.text(kMargin, baseline, line, attribute("fill", kNoteColour));
        baseline += kSubtitleLineHeight;
    }
}

void WeightChart::paintConfidenceSet(SvgCanvas& svg) const {
    if (!ranking_.hasConfidenceSet())
        return;
    const std::size_t shaded =
        std::min(content_.inSet, content_.drawn.size()) + (content_.restInSet ? 1 : 0);
    svg.rect(kMargin, rowTop(0), width_ - 2.0 * kMargin, rowTop(shaded) - rowTop(0), kSetColour);
}

void WeightChart::paintWeightScale(SvgCanvas& svg) const {
    const std::string grid = attribute("stroke", kGridColour);
    for (std::size_t i = 0; i <= scale_.steps; ++i) {
        const double value = static_cast<double>(i) * scale_.step;
        const double x = weightX(value);
        svg.line(x, rowsTop_ - 4.0, x, axisY() + 4.0, grid);
        svg.text(x, axisY() + 18.0, NumberMask::format(value, scale_.decimals, false),
                 " text-anchor=\"middle\"");
    }
    svg.line(barLeft_, axisY(), barRight_, axisY(), attribute("stroke", kInkColour));
    svg.text((barLeft_ + barRight_) / 2.0, axisY() + 36.0, axisName(), " text-anchor=\"middle\"");
}

// A scale of its own from 0 to 1 under the cumulative line, and the confidence level on it.
void WeightChart::paintCumulativeScale(SvgCanvas& svg) const {
    const std::string grid = attribute("stroke", kGridColour);
    const std::string label = " text-anchor=\"middle\"" + attribute("fill", kCumulativeColour);
    for (const double value : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double x = cumulativeX(value);
        svg.line(x, rowsTop_ - 4.0, x, axisY() + 4.0, grid);
        if (value == 0.0 || value == 0.5 || value == 1.0)
            svg.text(x, axisY() + 18.0, NumberMask::format(value, 1, false), label);
    }
    svg.line(cumulativeLeft_, axisY(), cumulativeRight_, axisY(),
             attribute("stroke", kCumulativeColour));
    svg.text((cumulativeLeft_ + cumulativeRight_) / 2.0, axisY() + 36.0, "cumulative weight",
             label);
    if (const std::optional<double> level = ranking_.confidenceLevel()) {
        const double x = cumulativeX(*level);
        svg.line(x, rowsTop_ - 4.0, x, axisY(),
                 attribute("stroke", kSetEdgeColour) + attribute("stroke-dasharray", "4,3"));
    }
}

// A bar, its label at the left, its weight at its end, and a tooltip. A weight beyond the scale,
// which only the bar of the rest on a fitted axis can have, is cut at the scale's end with a gap
// across it.
void WeightChart::paintBar(SvgCanvas& svg, std::size_t row, std::string_view label,
                           std::string_view tooltip, double weight, std::string_view fill,
                           std::string_view more) const {
    const double top = rowTop(row);
    const double barTop = top + (kRowHeight - kBarHeight) / 2.0;
    const bool cut = weight > scale_.top();
    const double end = cut ? barRight_ : weightX(weight);
    svg.raw("<g>\n");
    svg.element("title", tooltip);
    svg.rect(barLeft_, barTop, end - barLeft_, kBarHeight, fill, more);
    if (cut) {
        const double gap = end - 16.0;
        const auto point = [](double x, double y) {
            return SvgCanvas::coordinate(x) + "," + SvgCanvas::coordinate(y);
        };
        svg.raw("<polygon fill=\"" + std::string(kPaperColour) + "\" points=\"" +
                point(gap, barTop + kBarHeight + 1.0) + " " + point(gap + 4.0, barTop - 1.0) + " " +
                point(gap + 9.0, barTop - 1.0) + " " + point(gap + 5.0, barTop + kBarHeight + 1.0) +
                "\"/>\n");
    }
    svg.text(labelRight_, top + 14.0, label, labelAttributes(label));
    // The weight as a paper's table has it, three decimals or "<0.001"; the tooltip keeps the
    // report's four.
    svg.text(end + 6.0, top + 14.0,
             NumberMask::even(weight, NumberMask::Form::Weight, kDefaultDigits));
    svg.raw("</g>\n");
}

void WeightChart::paintModel(SvgCanvas& svg, std::size_t row) const {
    const TableRow& model = content_.drawn[row];
    const std::string tooltip = Utf8Text::withoutReordering(model.model.name) + ": rank " +
                                std::to_string(model.rank) + ", weight " +
                                NumberMask::weight(model.model.weight) + ", cumulative weight " +
                                NumberMask::weight(model.cumulativeWeight);
    paintBar(svg, row, labels_[row], tooltip, model.model.weight,
             model.rank == 1 ? kBestColour : kOtherColour, "");
}

void WeightChart::paintRest(SvgCanvas& svg) const {
    const std::string tooltip =
        restLabel_ + ": weight " + NumberMask::weight(content_.restWeight) + " together";
    paintBar(svg, content_.drawn.size(), restLabel_, tooltip, content_.restWeight, kOtherColour,
             " fill-opacity=\"0.5\"");
}

void WeightChart::paintCumulativeLine(SvgCanvas& svg) const {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < rows_; ++i)
        points.emplace_back(cumulativeX(cumulative(i)), rowTop(i) + kRowHeight / 2.0);
    svg.polyline(points, " fill=\"none\"" + attribute("stroke", kCumulativeColour) +
                             " stroke-width=\"1.5\"");
    for (const auto& [x, y] : points)
        svg.circle(x, y, 2.5, kCumulativeColour);
}

std::vector<WeightChart::LegendEntry> WeightChart::legendEntries() const {
    std::vector<LegendEntry> entries{{Key::Best, "best model"}, {Key::Other, "other models"}};
    if (const std::optional<double> level = ranking_.confidenceLevel()) {
        OutputBuffer text;
        text.appendShortest(*level);
        entries.push_back({Key::ConfidenceSet, "confidence set, P = " + std::string(text.text())});
    }
    return entries;
}

// Where each legend entry goes: side by side, on as many lines as they need.
std::vector<std::pair<double, double>> WeightChart::legendPlaces() const {
    std::vector<std::pair<double, double>> places;
    double x = kMargin;
    double y = legendTop();
    for (const LegendEntry& entry : legendEntries()) {
        if (x > kMargin && x + legendEntryWidth(entry.label) > width_ - kMargin) {
            x = kMargin;
            y += kLegendLineHeight;
        }
        places.emplace_back(x, y);
        x += legendEntryWidth(entry.label);
    }
    return places;
}

void WeightChart::paintLegend(SvgCanvas& svg,
                              const std::vector<std::pair<double, double>>& places) const {
    const std::vector<LegendEntry> entries = legendEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [x, y] = places[i];
        paintLegendKey(svg, entries[i].key, x, y);
        svg.text(x + 22.0, y + 4.0, entries[i].label);
    }
}

void WeightChart::paintLegendKey(SvgCanvas& svg, Key key, double x, double y) {
    switch (key) {
    case Key::Best:
        svg.rect(x, y - 6.0, 16.0, 12.0, kBestColour);
        break;
    case Key::Other:
        svg.rect(x, y - 6.0, 16.0, 12.0, kOtherColour);
        break;
    case Key::ConfidenceSet:
        svg.rect(x, y - 6.0, 16.0, 12.0, kSetColour, attribute("stroke", kSetEdgeColour));
        break;
    }
}

} // namespace ostrel
