// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Criterion.h"
#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/TableRow.h"
#include "writing/OutputBuffer.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// What a table format decides for itself about a cell.
struct CellStyle {
    // How a name, or a heading, is quoted or escaped.
    void (*appendText)(OutputBuffer& out, std::string_view text);
    // What stands for an infinite number where numbers are written in shortest round-trip form.
    std::string_view infinity;
    // Set in the tables for people to read: numbers are written in the report's forms instead,
    // true and false as yes and no, and each figure passes through this on its way out.
    void (*appendFigure)(OutputBuffer& out, std::string_view figure) = nullptr;
    // How a heading of the tables for people is written, where it differs from a name.
    void (*appendHeading)(OutputBuffer& out, std::string_view heading) = nullptr;
    // In the tables for people, the decimals of the criterion, differences and ratios when every
    // column is set to one number of them (weights take one more); the report's forms without.
    std::optional<int> digits = std::nullopt;
};

// What a table holds beyond the columns every table has.
struct TableKind {
    bool ranked = false;
    bool withConfidenceSet = false;
    bool withK = false; // each model's K was read

    static TableKind of(const Ranking& ranking, const ModelSet& set);
};

struct ShownColumn;

// One column of the tables (TSV, CSV, JSON, Markdown, LaTeX). The one list of them, all(),
// feeds every table writer and the command's help, so a new column is one more entry there.
struct TableColumn {
    // Which tables carry the column: all, ranked ones, those with a confidence set, those of
    // a criterion worked out from the AIC and K, those of a set whose K was read, or those of a
    // set whose K was read beside its AIC (not beside values ranked under a label, from which
    // no ln L follows).
    enum class Shown {
        Always,
        Ranked,
        WithConfidenceSet,
        WithComputedCriterion,
        WithK,
        WithKAndAic
    };
    // Where the tables for people set a cell: text to the left, figures to the right.
    enum class Align { Left, Right };
    // Whether the tables for people carry the column unless they are told their columns: those
    // a paper's table of models prints. The values read stand in the criterion's place when
    // no criterion is worked out from them. The log-likelihood is printed when the file gave
    // it: worked out from the AIC and K, it would be a seventh column that keeps a table of
    // long names from fitting a page.
    enum class Published { Yes, No, InPlaceOfCriterion, WhenLogLikelihoodRead };

    // The TSV and CSV header and the JSON key, where {criterion} stands for the key of the
    // criterion ranked by ("delta_{criterion}") and {values} for that of the values read: aic,
    // or the label they were given.
    std::string_view key;
    Shown shown;
    Published published;
    std::string_view meaning; // one line for the help
    // The header of the Markdown and LaTeX tables, UTF-8, with the key's marks.
    std::string_view heading;
    Align align;
    void (*appendValue)(OutputBuffer& out, const TableRow& row, const CellStyle& style);

    bool isShown(const TableKind& kind, const Criterion& criterion) const;
    bool isPublished(const Criterion& criterion, bool logLikelihoodRead) const;
    ShownColumn shownFor(const Criterion& criterion) const;
    // The key with its marks filled for `criterion`.
    std::string keyFor(const Criterion& criterion) const;
    // The heading with its marks filled for `criterion`: "\u2206AICc" for delta_{criterion}.
    std::string headingFor(const Criterion& criterion) const;
    // The key as the help lists it: the AIC's, with C, as in --criterion C, for the column that
    // only a criterion has.
    std::string helpKey() const;

    static std::span<const TableColumn> all();
    // What gives the tables a column shown only in some: "--sort", "K read"; empty for one
    // shown always.
    static std::string_view condition(Shown shown);
    // The columns that a table of `kind` can carry for `criterion`, in table order: all of them
    // in the machine tables unless they are told theirs.
    static std::vector<ShownColumn> shownIn(const TableKind& kind, const Criterion& criterion);
    // Those of them that the tables for people carry unless they are told theirs.
    static std::vector<ShownColumn> publishedIn(const TableKind& kind, const Criterion& criterion,
                                                bool logLikelihoodRead = false);
    // The columns with the keys `keys`, in their order; nothing, with the reason in `error`,
    // when a key is not one of shownIn's or comes twice.
    static std::optional<std::vector<ShownColumn>> named(const std::vector<std::string>& keys,
                                                         const TableKind& kind,
                                                         const Criterion& criterion,
                                                         std::string& error);

private:
    // Why a table lacks the column `key`, as the end of a refusal: " without --sort"; empty for
    // a key that is no column's.
    static std::string missingCondition(const std::string& key, const Criterion& criterion);
};

// A column of one table, with its key and heading for the criterion ranked by.
struct ShownColumn {
    const TableColumn* column;
    std::string key;
    std::string heading;
    const TableColumn* operator->() const { return column; }
};

// The decimals of the tables for people unless they are told theirs.
constexpr int kDefaultDigits = 2;

// The columns and decimals a table is asked for.
struct TableChoice {
    // Empty for the format's own: every column in the machine tables, the published ones in the
    // tables for people.
    std::span<const ShownColumn> columns;
    int digits = kDefaultDigits;
    // The file gave each model's log-likelihood, which the tables for people then show.
    bool logLikelihoodRead = false;
};

} // namespace ostrel
