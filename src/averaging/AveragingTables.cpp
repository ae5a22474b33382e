// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/AveragingTables.h"

#include "messages/Messages.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace ostrel {
namespace {

using Kind = SummaryTable::Kind;
using Cell = SummaryTable::Cell;

// The {name} placeholders are filled by UserMessage::text from the fills passed in averages() and
// importance().
constexpr UserMessage kAveragesTitle{"Model-averaged estimates over the {criterion} weights"};
constexpr UserMessage kAveragesMethod{"{level}% limits; unconditional SE by the {formula} "
                                      "formula, Burnham and Anderson (2002) eq. {equation}"};
constexpr UserMessage kImportanceTitle{"Sums of {criterion} weights by term"};

// A cell is text or a number: text() fills only the first member, and number() leaves the text
// empty and sets the second.
Cell text(const std::string& value) {
    return {value};
}

Cell number(double value) {
    return {{}, value};
}

// Counts are stored as numbers. The column's Kind::Count, not the cell, tells writers to show them
// as whole.
Cell count(std::size_t value) {
    return number(static_cast<double>(value));
}

// Pairs a column's description with the function that takes that column's cell from a row. The
// lambdas below capture nothing, so they convert to plain function pointers and the arrays can be
// constexpr.
template <typename Row> struct RowColumn {
    SummaryTable::Column column;
    Cell (*cell)(const Row& row);
};

using AverageColumn = RowColumn<AveragedEstimate>;
using ImportanceColumn = RowColumn<ImportanceRow>;

// The order here is the order of the columns in every table and in the help. columnsOf and addRow
// both walk this one array, so headings and cells cannot fall out of step.
constexpr std::array kAverageColumns{
    AverageColumn{{"parameter", "parameter", Kind::Text, "the parameter: its estimate column"},
                  [](const AveragedEstimate& a) { return text(a.parameter()); }},
    AverageColumn{{"models", "models", Kind::Count, "the number of models that hold it", false},
                  [](const AveragedEstimate& a) { return count(a.models()); }},
    AverageColumn{{"sum_of_weights", "sum of weights", Kind::Weight,
                   "the summed weight of those models", false},
                  [](const AveragedEstimate& a) { return number(a.sumOfWeights()); }},
    AverageColumn{{"estimate", "estimate", Kind::Figure,
                   "its average over the models that hold it (conditional)"},
                  [](const AveragedEstimate& a) { return number(a.conditional().estimate); }},
    AverageColumn{{"se", "SE", Kind::Figure, "the unconditional standard error of that average"},
                  [](const AveragedEstimate& a) { return number(a.conditional().standardError); }},
    AverageColumn{{"lower", "lower", Kind::Figure, "estimate - z se, z the normal quantile"},
                  [](const AveragedEstimate& a) { return number(a.conditional().lower); }},
    AverageColumn{{"upper", "upper", Kind::Figure, "estimate + z se"},
                  [](const AveragedEstimate& a) { return number(a.conditional().upper); }},
    AverageColumn{{"full_estimate", "full estimate", Kind::Figure,
                   "its average over all models, as 0 where absent (full)", false},
                  [](const AveragedEstimate& a) { return number(a.full().estimate); }},
    AverageColumn{
        {"full_se", "full SE", Kind::Figure, "the unconditional standard error of that", false},
        [](const AveragedEstimate& a) { return number(a.full().standardError); }},
    AverageColumn{{"full_lower", "full lower", Kind::Figure, "full_estimate - z full_se", false},
                  [](const AveragedEstimate& a) { return number(a.full().lower); }},
    AverageColumn{{"full_upper", "full upper", Kind::Figure, "full_estimate + z full_se", false},
                  [](const AveragedEstimate& a) { return number(a.full().upper); }},
};

constexpr std::array kImportanceColumns{
    ImportanceColumn{{"term", "term", Kind::Text, "the term"},
                     [](const ImportanceRow& r) { return text(r.term); }},
    ImportanceColumn{{"models", "models", Kind::Count, "the number of models that hold it"},
                     [](const ImportanceRow& r) { return count(r.models); }},
    ImportanceColumn{{"sum_of_weights", "sum of weights", Kind::Weight,
                      "their summed weight, the rows ranked by it"},
                     [](const ImportanceRow& r) { return number(r.sumOfWeights); }},
};

// Copies out only the descriptions, in array order, for the table's heading and for
// averageColumns() and importanceColumns().
template <typename Row, std::size_t N>
std::vector<SummaryTable::Column> columnsOf(const std::array<RowColumn<Row>, N>& columns) {
    std::vector<SummaryTable::Column> listed;
    for (const RowColumn<Row>& column : columns)
        listed.push_back(column.column);
    return listed;
}

// One cell per column, in the same order as columnsOf lists them, so each row is as wide as the
// heading.
template <typename Row, std::size_t N>
void addRow(SummaryTable& table, const std::array<RowColumn<Row>, N>& columns, const Row& row) {
    std::vector<Cell> cells;
    for (const RowColumn<Row>& column : columns)
        cells.push_back(column.cell(row));
    table.addRow(std::move(cells));
}

} // namespace

SummaryTable AveragingTables::averages(std::span<const AveragedEstimate> averages,
                                       const AveragingOptions& options,
                                       std::string_view criterion) {
    // The formula choice sets both the word and the equation number in the heading, so "revised"
    // always goes with 6.12 and "old" with 4.9.
    const bool revised = options.formula == StandardErrorFormula::Revised;
    SummaryTable table({kAveragesTitle.text({{"criterion", std::string(criterion)}}),
                        kAveragesMethod.text({{"level", percent(options.level)},
                                              {"formula", revised ? "revised" : "old"},
                                              {"equation", revised ? "6.12" : "4.9"}})},
                       columnsOf(kAverageColumns));
    // Rows come in the order of the span. Nothing here sorts them.
    for (const AveragedEstimate& average : averages)
        addRow(table, kAverageColumns, average);
    return table;
}

SummaryTable AveragingTables::importance(const VariableImportance& importance,
                                         std::string_view criterion) {
    SummaryTable table({kImportanceTitle.text({{"criterion", std::string(criterion)}})},
                       columnsOf(kImportanceColumns));
    for (const ImportanceRow& row : importance.rows())
        addRow(table, kImportanceColumns, row);
    // The note is added only when countsDiffer() says the terms are held by different numbers of
    // models. It then gives the fewest and the most.
    if (importance.countsDiffer())
        table.addNote(
            messages::kUnequalCounts.text({{"fewest", std::to_string(importance.fewestModels())},
                                           {"most", std::to_string(importance.mostModels())}}));
    return table;
}

// These are the same lists the tables use, so the help cannot describe a column the tables lack.
std::vector<SummaryTable::Column> AveragingTables::averageColumns() {
    return columnsOf(kAverageColumns);
}

std::vector<SummaryTable::Column> AveragingTables::importanceColumns() {
    return columnsOf(kImportanceColumns);
}

std::string AveragingTables::percent(double level) {
    // The level's own shortest digits with the point moved two places: 0.57 * 100 would give
    // 56.99999999999999.
    std::array<char, 400> buffer{};
    char* const start = buffer.data();
    const std::string_view digits(
        start, std::to_chars(start, start + buffer.size(), level, std::chars_format::fixed).ptr);
    // With no point in the digits, as for 1, the whole text counts as the integer part and the
    // fraction is empty. It is padded to "00", giving "100".
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string fraction(digits.substr(std::min(point + 1, digits.size())));
    if (fraction.size() < 2)
        fraction.resize(2, '0');
    // The first two fraction digits join the integer part, which is the multiply by 100. For
    // 0.999, the digits "0.999" give a fraction of "999" and a whole part of "099".
    std::string whole = std::string(digits.substr(0, point)) + fraction.substr(0, 2);
    // Leading zeros are dropped, but always one character is kept: "099" becomes "99", and for
    // 0.001 "000" becomes "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // Fraction digits past the second follow a point: 0.999 gives "99.9" and 0.001 gives "0.1". A
    // fraction of exactly two digits, as in 0.95, gives just "95".
    return fraction.size() > 2 ? whole + "." + fraction.substr(2) : whole;
}

} // namespace ostrel
