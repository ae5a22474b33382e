// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "model/TableRow.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

class SvgCanvas;

// What a chart shows besides the models.
struct ChartOptions {
    std::string_view criterion; // what the weights come from: "AIC", "AICc", or a label
    std::string_view file;      // the model-set file, any bytes; the subtitle names it
    // In place of the title that names the weights; an empty one leaves the title out.
    std::optional<std::string_view> title = std::nullopt;
    // How many of the best models have bars of their own, from 1 to WeightChart::kMostBars (the
    // default); the rest are one bar.
    std::optional<std::size_t> top = std::nullopt;
    // The weight axis ends just past the largest weight instead of at 1, for sets whose weights
    // are all small; its name says so.
    bool fittedAxis = false;
};

// An SVG 1.1 chart of the weights of a ranked set, its title naming the criterion's weights and
// its subtitle the file. One horizontal bar a model, best first, the best in the logo's dark red
// and the others in its blue, the name at the left and the weight at the end of each bar, on an
// axis from 0 to 1, so that a bar's length is the model's share of the whole. Beside the bars,
// in a panel of its own with its own scale, the cumulative weight as a line with marks, so that
// it crosses no text. The confidence set is shaded when the ranking has one. Beyond the best
// `top` models the rest are one bar, so the file stays small whatever the count. Text is SVG
// text in a generic sans-serif font, placed by its estimated width. The whole chart is made
// before any of it is written.
class WeightChart {
public:
    static constexpr std::size_t kMostBars = 99;

    // `ranking` must be ranked (Ranking::bestFirst); std::invalid_argument otherwise.
    static void write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                      const Ranking& ranking, const ChartOptions& options);

    // A scale from 0 in `steps` steps of `step`, whose labels take `decimals` places.
    struct Scale {
        double step = 1.0;
        std::size_t steps = 1;
        int decimals = 1;

        double top() const { return step * static_cast<double>(steps); }
    };
    // The scale of at most five steps of 1, 2 or 5 times a power of ten that reaches `largest`,
    // a number above 0.
    static Scale scaleReaching(double largest);

    // What one weight is called: "Akaike weight" for the AIC, else the criterion's or label's
    // name, as in "AICc weight" and "WAIC weight".
    static std::string weightName(std::string_view criterion);

private:
    // What the chart shows: the best rows whole, the rest summed.
    struct Content {
        std::vector<TableRow> drawn;
        std::size_t restCount = 0;
        double restWeight = 0.0;
        std::size_t inSet = 0; // models in the confidence set, drawn or not
        bool restInSet = false;
    };
    enum class Key { Best, Other, ConfidenceSet };
    struct LegendEntry {
        Key key;
        std::string label;
    };

    WeightChart(const Content& content, const Ranking& ranking, const ChartOptions& options);
    static Content gather(const ModelSet& set, const Statistics& statistics, const Ranking& ranking,
                          std::size_t top);

    void layOut();
    void paint(SvgCanvas& svg) const;
    void paintHeader(SvgCanvas& svg) const;
    void paintConfidenceSet(SvgCanvas& svg) const;
    void paintWeightScale(SvgCanvas& svg) const;
    void paintCumulativeScale(SvgCanvas& svg) const;
    void paintBar(SvgCanvas& svg, std::size_t row, std::string_view label, std::string_view tooltip,
                  double weight, std::string_view fill, std::string_view more) const;
    void paintModel(SvgCanvas& svg, std::size_t row) const;
    void paintRest(SvgCanvas& svg) const;
    void paintCumulativeLine(SvgCanvas& svg) const;
    void paintLegend(SvgCanvas& svg, const std::vector<std::pair<double, double>>& places) const;
    static void paintLegendKey(SvgCanvas& svg, Key key, double x, double y);

    double rowTop(std::size_t row) const;
    double rowsBottom() const { return rowTop(rows_); }
    double axisY() const { return rowsBottom() + 4.0; }
    double legendTop() const { return rowsBottom() + 62.0; }
    double weightX(double weight) const;
    double cumulativeX(double cumulative) const;
    double cumulative(std::size_t row) const;
    std::vector<LegendEntry> legendEntries() const;
    std::vector<std::pair<double, double>> legendPlaces() const;
    double subtitleTop() const;
    std::string axisName() const;
    std::vector<std::string> subtitlePhrases() const;

    const Content& content_;
    const Ranking& ranking_;
    const ChartOptions& options_;
    std::size_t rows_;
    Scale scale_;
    std::vector<std::string> labels_;
    std::string restLabel_;
    std::vector<std::string> title_; // its lines
    std::vector<std::string> subtitle_;
    double width_ = 0.0;
    double labelRight_ = 0.0;
    double barLeft_ = 0.0;
    double barRight_ = 0.0;
    double cumulativeLeft_ = 0.0;
    double cumulativeRight_ = 0.0;
    double rowsTop_ = 0.0;
};

} // namespace ostrel
