// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/TableColumn.h"

#include "messages/Messages.h"
#include "messages/UserMessage.h"
#include "model/Statistics.h"
#include "writing/NumberMask.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace ostrel {
namespace {

using Shown = TableColumn::Shown;
using Align = TableColumn::Align;
using Published = TableColumn::Published;
using Form = NumberMask::Form;

// Picks the writer from the style: with appendFigure, NumberMask formats the value, through even()
// when the style fixes a number of digits; without it, an infinity becomes the style's own
// infinity text and any other value its shortest form. The digits count only matters when
// appendFigure is set.
void appendNumber(OutputBuffer& out, double value, NumberMask::Form form, const CellStyle& style) {
    if (style.appendFigure != nullptr && style.digits)
        style.appendFigure(out, NumberMask::even(value, form, *style.digits));
    else if (style.appendFigure != nullptr)
        style.appendFigure(out, NumberMask::write(value, form));
    else if (std::isinf(value))
        out.append(style.infinity);
    else
        out.appendShortest(value);
}

// Below this a whole number's shortest form is its digits; from 100000 on it may be 1e+05.
constexpr double kPlainDigitsBelow = 100000.0;

// K as read, in the tables for people too: a count that no number form should round.
void appendCount(OutputBuffer& out, double value, const CellStyle& style) {
    // Without appendFigure, a K of 3 is written as "3" by appendWhole; from 100000 on it goes
    // through appendNumber, which may write it as 1e+05.
    if (style.appendFigure == nullptr) {
        // The usual small K as a whole number: the same digits, without the shortest-form search.
        if (value < kPlainDigitsBelow)
            out.appendWhole(static_cast<std::size_t>(value));
        else
            appendNumber(out, value, Form::Aic, style);
        return;
    }
    // The shortest text of a double takes at most 24 characters, so 32 holds any K. It goes to
    // appendFigure as plain text, past NumberMask, so no form rounds it.
    std::array<char, 32> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    style.appendFigure(out, std::string_view(digits.data(), end));
}

// ln L from the AIC and K; +0 keeps a negative zero out of the tables.
double logLikelihood(double aic, double k) {
    // With AIC 100 and K 3 this gives -(100 - 6) / 2 = -47. When AIC equals 2K the quotient is
    // -0.0, and adding +0.0 turns it into +0.0.
    return -(aic - 2.0 * k) / 2.0 + 0.0;
}

// Styled tables read "yes" or "no"; plain output gets "true" or "false".
void appendFlag(OutputBuffer& out, bool value, const CellStyle& style) {
    if (style.appendFigure != nullptr)
        style.appendFigure(out, value ? "yes" : "no");
    else
        out.append(value ? "true" : "false");
}

// The order here is the order in which shownIn and publishedIn return columns. Keys and headings
// may hold {criterion} and {values}, which keyFor and headingFor fill in. missingCondition
// searches this array by key.
constexpr std::array kColumns{
    TableColumn{"model", Shown::Always, Published::Yes, "the model's name", "Model", Align::Left,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    style.appendText(out, row.model.name);
                }},
    TableColumn{"{values}", Shown::Always, Published::InPlaceOfCriterion,
                "its AIC value (or the values under --label's name)", "{values}", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    // The AIC read, or the values under --label's name; the column's key and
                    // heading change with the criterion while the cell always shows row.model.aic.
                    appendNumber(out, row.model.aic, Form::Aic, style);
                }},
    TableColumn{"k", Shown::WithK, Published::Yes, "its number of estimated parameters K", "K",
                Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendCount(out, row.model.k, style);
                }},
    TableColumn{"log_likelihood", Shown::WithKAndAic, Published::WhenLogLikelihoodRead,
                "its log-likelihood ln L, -(AIC - 2K)/2", "ln L", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    // Shown only when K was read and the criterion is not labelled
                    // (Shown::WithKAndAic), and published only when a log-likelihood was read.
                    appendNumber(out, logLikelihood(row.model.aic, row.model.k), Form::Aic, style);
                }},
    TableColumn{"{criterion}", Shown::WithComputedCriterion, Published::Yes,
                "its value of the criterion C: aicc, bic, qaic or qaicc", "{criterion}",
                Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendNumber(out, row.model.criterion, Form::Aic, style);
                }},
    TableColumn{"delta_{criterion}", Shown::Always, Published::Yes,
                "its AIC (or criterion) minus the smallest: delta_aic, delta_aicc and so on",
                "\u2206{criterion}", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendNumber(out, row.model.delta, Form::Difference, style);
                }},
    TableColumn{"weight", Shown::Always, Published::Yes,
                "its Akaike weight; the weights add up to 1", "weight", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendNumber(out, row.model.weight, Form::Weight, style);
                }},
    TableColumn{"evidence_ratio", Shown::Always, Published::No,
                "the best model's weight over its own; inf (null in JSON) when its weight is 0",
                "ER", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendNumber(out, row.model.evidenceRatio, Form::EvidenceRatio, style);
                }},
    TableColumn{"log10_evidence_ratio", Shown::Always, Published::No,
                "the base-10 logarithm of the evidence ratio, finite even where that is inf",
                "log10 ER", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    // Computed from delta rather than from evidenceRatio, so it stays finite where
                    // the ratio is inf.
                    appendNumber(out, log10EvidenceRatio(row.model.delta), Form::Difference, style);
                }},
    TableColumn{"rank", Shown::Ranked, Published::No,
                "1 for the smallest AIC; equal values share the lower rank, as in 1, 2, 2, 4",
                "rank", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle&) {
                    // The rank is a whole number whatever the style, so the style is not passed
                    // on.
                    out.appendWhole(row.rank);
                }},
    TableColumn{"cumulative_weight", Shown::Ranked, Published::Yes,
                "the weights of this row and all rows above it, summed exactly, so the first is "
                "that row's weight and the last is 1",
                "cum. weight", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendNumber(out, row.cumulativeWeight, Form::Weight, style);
                }},
    TableColumn{"in_confidence_set", Shown::WithConfidenceSet, Published::Yes,
                "true for the fewest top-ranked models whose cumulative weight reaches P, "
                "and for models tied with the last of them",
                "in confidence set", Align::Left,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    appendFlag(out, row.inConfidenceSet, style);
                }},
    TableColumn{"relative_likelihood", Shown::Ranked, Published::No,
                "exp(-delta/2), the likelihood of the model given the data, relative to the best",
                "relative likelihood", Align::Right,
                [](OutputBuffer& out, const TableRow& row, const CellStyle& style) {
                    // The very function the weights start from: their double before the sum.
                    appendNumber(out, relativeLikelihood(row.model.delta), Form::Weight, style);
                }},
};

} // namespace

// Maps each Shown value to one flag of the table kind or one test of the criterion. The return
// after the switch covers values outside the enumeration.
bool TableColumn::isShown(const TableKind& kind, const Criterion& criterion) const {
    switch (shown) {
    case Shown::Always:
        return true;
    case Shown::Ranked:
        return kind.ranked;
    case Shown::WithConfidenceSet:
        return kind.withConfidenceSet;
    case Shown::WithComputedCriterion:
        return criterion.isComputed();
    case Shown::WithK:
        return kind.withK;
    case Shown::WithKAndAic:
        return kind.withK && !criterion.isLabelled();
    }
    return false;
}

// For a computed bic criterion, "delta_{criterion}" becomes "delta_bic" and "{values}" becomes
// "aic"; for a criterion that is not computed, both placeholders take the criterion's own key.
std::string TableColumn::keyFor(const Criterion& criterion) const {
    const std::string criterionKey = criterion.key();
    return UserMessage(key).text(
        {{"criterion", criterionKey}, {"values", criterion.isComputed() ? "aic" : criterionKey}});
}

// Like keyFor, with the criterion's name in place of its key, and "AIC" for {values} when the
// criterion is computed.
std::string TableColumn::headingFor(const Criterion& criterion) const {
    return UserMessage(heading).text(
        {{"criterion", criterion.name()},
         {"values", criterion.isComputed() ? "AIC" : criterion.name()}});
}

// The option or input a conditional column depends on, for error texts; both K-dependent kinds
// give "K read".
std::string_view TableColumn::condition(Shown shown) {
    switch (shown) {
    case Shown::Always:
        return "";
    case Shown::Ranked:
        return "--sort";
    case Shown::WithConfidenceSet:
        return "--confidence";
    case Shown::WithComputedCriterion:
        return "--criterion";
    case Shown::WithK:
    case Shown::WithKAndAic:
        return "K read";
    }
    return "";
}

// Matches either the key for this criterion or the help key, so both "delta_bic" and the generic
// form are found. The result is empty for an unknown key or an always-shown column; otherwise, for
// example, " without --sort".
std::string TableColumn::missingCondition(const std::string& key, const Criterion& criterion) {
    const auto column = std::find_if(kColumns.begin(), kColumns.end(), [&](const TableColumn& c) {
        return c.keyFor(criterion) == key || c.helpKey() == key;
    });
    if (column == kColumns.end() || column->shown == Shown::Always)
        return {};
    return " without " + std::string(condition(column->shown));
}

// A column that needs a computed criterion shows the placeholder as "C"; the others take their key
// for a default Criterion.
std::string TableColumn::helpKey() const {
    if (shown == Shown::WithComputedCriterion)
        return UserMessage(key).text({{"criterion", "C"}});
    return keyFor(Criterion());
}

std::span<const TableColumn> TableColumn::all() {
    return kColumns;
}

// Decides, column by column, whether the column goes into published output; InPlaceOfCriterion
// columns drop out once a computed criterion takes their place.
bool TableColumn::isPublished(const Criterion& criterion, bool logLikelihoodRead) const {
    switch (published) {
    case Published::Yes:
        return true;
    case Published::No:
        return false;
    case Published::InPlaceOfCriterion:
        return !criterion.isComputed();
    case Published::WhenLogLikelihoodRead:
        return logLikelihoodRead;
    }
    return false;
}

// The pointer refers into kColumns, which lives for the whole program, so a ShownColumn may
// outlive the call.
ShownColumn TableColumn::shownFor(const Criterion& criterion) const {
    return {this, keyFor(criterion), headingFor(criterion)};
}

TableKind TableKind::of(const Ranking& ranking, const ModelSet& set) {
    return {ranking.isRanked(), ranking.hasConfidenceSet(), set.hasK()};
}

// Columns come out in kColumns order, whatever the caller asks for.
std::vector<ShownColumn> TableColumn::shownIn(const TableKind& kind, const Criterion& criterion) {
    std::vector<ShownColumn> columns;
    for (const TableColumn& column : kColumns)
        if (column.isShown(kind, criterion))
            columns.push_back(column.shownFor(criterion));
    return columns;
}

// Starts from the shown columns, so a column is published only if it is also shown here.
std::vector<ShownColumn> TableColumn::publishedIn(const TableKind& kind, const Criterion& criterion,
                                                  bool logLikelihoodRead) {
    std::vector<ShownColumn> columns = shownIn(kind, criterion);
    std::erase_if(columns, [&](const ShownColumn& column) {
        return !column->isPublished(criterion, logLikelihoodRead);
    });
    return columns;
}

// Returns the columns in the order of `keys`, each looked up among those shownIn allows. On the
// first key that fails, `error` gets a message and the result is empty.
std::optional<std::vector<ShownColumn>> TableColumn::named(const std::vector<std::string>& keys,
                                                           const TableKind& kind,
                                                           const Criterion& criterion,
                                                           std::string& error) {
    const std::vector<ShownColumn> shown = shownIn(kind, criterion);
    std::vector<ShownColumn> columns;
    for (const std::string& key : keys) {
        const auto column = std::find_if(shown.begin(), shown.end(),
                                         [&](const ShownColumn& c) { return c.key == key; });
        // The message names the key, the option that would show it, and every valid key, for
        // instance: no column "rank" in this table without --sort (use model, aic, …).
        if (column == shown.end()) {
            std::string valid;
            for (const ShownColumn& c : shown)
                valid += (valid.empty() ? "" : ", ") + c.key;
            error = "no column \"" + key + "\" in this table" + missingCondition(key, criterion) +
                    " (use " + valid + ")";
            return std::nullopt;
        }
        // A key asked for twice is refused rather than giving a repeated column.
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const ShownColumn& c) { return c.key == key; })) {
            error = messages::kColumnNamedTwice.text({{"column", key}});
            return std::nullopt;
        }
        // Copies the ShownColumn, so the result does not depend on the local `shown` vector.
        columns.push_back(*column);
    }
    return columns;
}

} // namespace ostrel
