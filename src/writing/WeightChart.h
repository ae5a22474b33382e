// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "Statistics.h"
#include "TableRow.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// What a chart's title names.
struct ChartTitle {
    std::string_view criterion; // the criterion the weights come from, such as "AIC"
    std::string_view file;      // the model-set file, any bytes
};

// An SVG 1.1 chart of the Akaike weights: one horizontal bar a model in ranked order, the best at
// the top in the logo's dark red and the others in its blue, the name at the left and the weight
// at the end of each bar; the cumulative weight as a line with marks on a second scale above,
// and the confidence set shaded when the ranking has one. Beyond kMostBars models the rest are
// one bar, so the file stays small whatever the count. Text is SVG text in a generic sans-serif
// font. The whole chart is made before any of it is written.
class WeightChart {
public:
    static constexpr std::size_t kMostBars = 99;

    // `ranking` must be ranked (Ranking::bestFirst); std::invalid_argument otherwise.
    static void write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                      const Ranking& ranking, const ChartTitle& title);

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

private:
    // What the chart shows: the best rows whole, the rest summed.
    struct Content {
        std::vector<TableRow> drawn;
        std::size_t restCount = 0;
        double restWeight = 0.0;
        std::size_t inSet = 0; // models in the confidence set, drawn or not
        bool restInSet = false;
    };
    enum class Key { Best, Other, Cumulative, ConfidenceSet };
    struct LegendEntry {
        Key key;
        std::string label;
    };

    WeightChart(const Content& content, const Ranking& ranking, const ChartTitle& title);
    static Content gather(const ModelSet& set, const Statistics& statistics,
                          const Ranking& ranking);

    void paint(OutputBuffer& svg) const;
    void paintHeader(OutputBuffer& svg) const;
    void paintConfidenceSet(OutputBuffer& svg) const;
    void paintWeightScale(OutputBuffer& svg) const;
    void paintCumulativeScale(OutputBuffer& svg) const;
    void paintBar(OutputBuffer& svg, std::size_t row, std::string_view label,
                  std::string_view tooltip, double weight, std::string_view fill,
                  std::string_view more) const;
    void paintModel(OutputBuffer& svg, std::size_t row, const TableRow& model) const;
    void paintRest(OutputBuffer& svg) const;
    void paintCumulativeLine(OutputBuffer& svg) const;
    void paintLegend(OutputBuffer& svg) const;
    static void paintLegendKey(OutputBuffer& svg, Key key, double x, double y);

    double labelWidth() const;
    double rowTop(std::size_t row) const;
    double rowsBottom() const { return rowTop(rows_); }
    double weightX(double weight) const;
    double cumulativeX(double cumulative) const;
    double cumulative(std::size_t row) const;
    double legendTop() const { return rowsBottom() + 58.0; }
    double legendLines() const;
    std::vector<LegendEntry> legendEntries() const;
    std::string titleText() const;
    std::string restLabel() const;

    const Content& content_;
    const Ranking& ranking_;
    const ChartTitle& title_;
    std::size_t rows_;
    double plotLeft_;
    double plotRight_;
    Scale scale_;
};

} // namespace ostrel
