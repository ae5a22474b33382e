// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableColumn.h"

#include "NumberMask.h"
#include "Statistics.h"

#include <array>
#include <cmath>

namespace ostrel {
namespace {

const ModelEntry& modelOf(const ModelSet&, const TableRow& row) {
    return row.model;
}

void appendNumber(OutputBuffer& out, double value, NumberMask::Form form, const CellStyle& style) {
    if (style.appendFigure != nullptr)
        style.appendFigure(out, NumberMask::write(value, form));
    else if (std::isinf(value))
        out.append(style.infinity);
    else
        out.appendShortest(value);
}

void appendFlag(OutputBuffer& out, bool value, const CellStyle& style) {
    if (style.appendFigure != nullptr)
        style.appendFigure(out, value ? "yes" : "no");
    else
        out.append(value ? "true" : "false");
}

using Shown = TableColumn::Shown;
using Align = TableColumn::Align;
using Form = NumberMask::Form;

constexpr std::array kColumns{
    TableColumn{"model", Shown::Always, "the model's name", "Model", Align::Left,
                [](OutputBuffer& out, const ModelSet& set, const TableRow& row,
                   const CellStyle& style) { style.appendText(out, modelOf(set, row).name); }},
    TableColumn{
        "aic", Shown::Always, "its AIC value", "AIC", Align::Right,
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).aic, Form::Aic, style);
        }},
    TableColumn{
        "delta_aic", Shown::Always, "its AIC minus the smallest AIC", "\u2206AIC", Align::Right,
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).deltaAic, Form::Difference, style);
        }},
    TableColumn{
        "weight", Shown::Always, "its Akaike weight; the weights add up to 1", "weight",
        Align::Right,
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).weight, Form::Weight, style);
        }},
    TableColumn{
        "evidence_ratio", Shown::Always,
        "the best model's weight over its own; inf (null in JSON) when its weight is 0", "ER",
        Align::Right,
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, modelOf(set, row).evidenceRatio, Form::EvidenceRatio, style);
        }},
    TableColumn{
        "log10_evidence_ratio", Shown::Always,
        "the base-10 logarithm of the evidence ratio, finite even where that is inf", "log10 ER",
        Align::Right,
        [](OutputBuffer& out, const ModelSet& set, const TableRow& row, const CellStyle& style) {
            appendNumber(out, log10EvidenceRatio(modelOf(set, row).deltaAic), Form::Difference,
                         style);
        }},
    TableColumn{"rank", Shown::Ranked,
                "1 for the smallest AIC; equal values share the lower rank, as in 1, 2, 2, 4",
                "rank", Align::Right,
                [](OutputBuffer& out, const ModelSet&, const TableRow& row, const CellStyle&) {
                    out.appendWhole(row.rank);
                }},
    TableColumn{
        "cumulative_weight", Shown::Ranked,
        "the weights of this row and all rows above it, summed with compensation and "
        "divided by their total, so the last is 1",
        "cumulative weight", Align::Right,
        [](OutputBuffer& out, const ModelSet&, const TableRow& row, const CellStyle& style) {
            appendNumber(out, row.cumulativeWeight, Form::Weight, style);
        }},
    TableColumn{"in_confidence_set", Shown::WithConfidenceSet,
                "true for the fewest top-ranked models whose cumulative weight reaches P, "
                "and for models tied with the last of them",
                "in confidence set", Align::Left,
                [](OutputBuffer& out, const ModelSet&, const TableRow& row,
                   const CellStyle& style) { appendFlag(out, row.inConfidenceSet, style); }},
};

} // namespace

bool TableColumn::isShown(const Ranking& ranking) const {
    switch (shown) {
    case Shown::Always:
        return true;
    case Shown::Ranked:
        return ranking.isRanked();
    case Shown::WithConfidenceSet:
        return ranking.hasConfidenceSet();
    }
    return false;
}

std::span<const TableColumn> TableColumn::all() {
    return kColumns;
}

std::vector<const TableColumn*> TableColumn::shownIn(const Ranking& ranking) {
    std::vector<const TableColumn*> columns;
    for (const TableColumn& column : kColumns)
        if (column.isShown(ranking))
            columns.push_back(&column);
    return columns;
}

} // namespace ostrel
