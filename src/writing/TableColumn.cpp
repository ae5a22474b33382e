// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableColumn.h"

#include "Statistics.h"
#include "UserMessage.h"

#include <array>
#include <cmath>

namespace ostrel {
namespace {

const ModelEntry& modelOf(const ModelSet&, const TableRow& row) {
    return row.model;
}

void appendNumber(OutputBuffer& out, double value, const CellStyle& style) {
    if (std::isinf(value))
        out.append(style.infinity);
    else
        out.appendShortest(value);
}

using Shown = TableColumn::Shown;

constexpr std::array kColumns{
    TableColumn{"model", Shown::Always, "the model's name",
                [](OutputBuffer& out, const ModelSet& set, const TableRow& row,
                   const CellStyle& style) { style.appendText(out, modelOf(set, row).name); }},
    TableColumn{"{values}", Shown::Always, "its AIC value (or the values under --label's name)",
                [](OutputBuffer& out, const ModelSet& set, const TableRow& row,
                   const CellStyle& style) { appendNumber(out, modelOf(set, row).aic, style); }},
    TableColumn{"k", Shown::WithComputedCriterion, "its number of estimated parameters K",
                [](OutputBuffer& out, const ModelSet& set, const TableRow& row,
                   const CellStyle& style) { appendNumber(out, modelOf(set, row).k, style); }},
    TableColumn{
        "{criterion}", Shown::WithComputedCriterion,
        "its value of the criterion C: aicc, bic, qaic or qaicc",
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).criterion, style);
        }},
    TableColumn{
        "delta_{criterion}", Shown::Always,
        "its AIC (or criterion) minus the smallest: delta_aic, delta_aicc and so on",
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).deltaAic, style);
        }},
    TableColumn{"weight", Shown::Always, "its Akaike weight; the weights add up to 1",
                [](OutputBuffer& out, const ModelSet& set, const TableRow& row,
                   const CellStyle& style) { appendNumber(out, modelOf(set, row).weight, style); }},
    TableColumn{
        "evidence_ratio", Shown::Always,
        "the best model's weight over its own; inf (null in JSON) when its weight is 0",
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).evidenceRatio, style);
        }},
    TableColumn{
        "log10_evidence_ratio", Shown::Always,
        "the base-10 logarithm of the evidence ratio, finite even where that is inf",
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, log10EvidenceRatio(modelOf(set, row).deltaAic), style);
        }},
    TableColumn{"rank", Shown::Ranked,
                "1 for the smallest AIC; equal values share the lower rank, as in 1, 2, 2, 4",
                [](OutputBuffer& out, const ModelSet&, const TableRow& row, const CellStyle&) {
                    out.appendWhole(row.rank);
                }},
    TableColumn{"cumulative_weight", Shown::Ranked,
                "the weights of this row and all rows above it, summed with compensation and "
                "divided by their total, so the last is 1",
                [](OutputBuffer& out, const ModelSet&, const TableRow& row,
                   const CellStyle& style) { appendNumber(out, row.cumulativeWeight, style); }},
    TableColumn{"in_confidence_set", Shown::WithConfidenceSet,
                "true for the fewest top-ranked models whose cumulative weight reaches P, "
                "and for models tied with the last of them",
                [](OutputBuffer& out, const ModelSet&, const TableRow& row, const CellStyle&) {
                    out.append(row.inConfidenceSet ? "true" : "false");
                }},
    TableColumn{
        "relative_likelihood", Shown::Ranked,
        "exp(-delta/2), the likelihood of the model given the data, relative to the best",
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            // The very expression the weights start from, so it is their double before the sum.
            appendNumber(out, std::exp(-modelOf(set, row).deltaAic / 2.0), style);
        }},
};

} // namespace

bool TableColumn::isShown(const Ranking& ranking, const Criterion& criterion) const {
    switch (shown) {
    case Shown::Always:
        return true;
    case Shown::Ranked:
        return ranking.isRanked();
    case Shown::WithConfidenceSet:
        return ranking.hasConfidenceSet();
    case Shown::WithComputedCriterion:
        return criterion.isComputed();
    }
    return false;
}

std::string TableColumn::keyFor(const Criterion& criterion) const {
    const std::string criterionKey = criterion.key();
    return UserMessage(key).text(
        {{"criterion", criterionKey}, {"values", criterion.isComputed() ? "aic" : criterionKey}});
}

std::string TableColumn::helpKey() const {
    if (shown == Shown::WithComputedCriterion)
        return UserMessage(key).text({{"criterion", "C"}});
    return keyFor(Criterion());
}

std::span<const TableColumn> TableColumn::all() {
    return kColumns;
}

} // namespace ostrel
