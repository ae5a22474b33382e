// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ExactSum.h"
#include "model/ModelSet.h"
#include "model/Statistics.h"
#include "model/TableRow.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ostrel {

// The order in which a set's rows are written: file order, or ranked by increasing value of the
// criterion its statistics were computed by, tied values in file order. The models themselves
// never move; a ranking is an order of their indices. A ranked order gives each row its rank and
// cumulative weight and, with a confidence level P, marks the confidence set of models: the
// smallest set of top-ranked models whose cumulative weight reaches P, with every model tied with
// the last one in as well.
class Ranking {
public:
    // File order, without the ranked figures.
    Ranking() = default;
    // The best model first; a level must lie strictly between 0 and 1.
    static Ranking bestFirst(const ModelSet& set, const Statistics& statistics,
                             std::optional<double> confidenceLevel = {});

    bool isRanked() const { return ranked_; }
    bool hasConfidenceSet() const { return confidenceLevel_.has_value(); }
    std::optional<double> confidenceLevel() const { return confidenceLevel_; }
    // Walks end after the first `rows` rows, the best ones when ranked; their ranks and
    // cumulative weights stay those of the whole set.
    void keepFirst(std::size_t rows) { keptRows_ = rows; }
    // The rows a walk through `set` hands out.
    std::size_t rowCount(const ModelSet& set) const { return std::min(set.count(), keptRows_); }

    // A walk may start at any multiple of this many rows without going through those before.
    static constexpr std::size_t kStartRows = 8192;

private:
    struct Entry {
        double value;              // Statistics::rankValue
        double relativeLikelihood; // the weight before the sum divides it
        std::size_t index;
    };

    // What a walk carries from row to row: the rank and the exact sum of the relative
    // likelihoods so far.
    struct Tally {
        std::size_t rank = 0;
        double previousValue = 0.0;
        ExactSum relativeLikelihoods;

        // Counts in the entry at `position`.
        void add(std::size_t position, const Entry& entry) {
            if (position == 0 || entry.value != previousValue)
                rank = position + 1;
            previousValue = entry.value;
            relativeLikelihoods.add(entry.relativeLikelihood);
        }
    };

public:
    // Hands out the rows of `set` one by one, in this order, with the figures of `statistics`.
    class Walk {
    public:
        Walk(const Ranking& ranking, const ModelSet& set, const Statistics& statistics,
             std::size_t position = 0);
        // Fills `row` with the next row; false after the last.
        bool next(TableRow& row);
        // Fills the next rows, as many as there are up to the size of `rows`, and returns how
        // many. In ranked order the models lie all over memory: fetching them only once the
        // ranked figures of every row are known lets the fetches overlap.
        std::size_t next(std::span<TableRow> rows);

    private:
        // All of next() but the model.
        bool step(TableRow& row);
        // The model of the row at `position`, model number `index` counted from 0.
        ModelEntry modelAt(std::size_t position, std::size_t index) const;

        const Ranking& ranking_;
        const ModelSet& set_;
        const Statistics& statistics_;
        std::size_t position_;
        Tally tally_;
    };

    // `set` and `statistics` are those the ranking was made from.
    Walk walk(const ModelSet& set, const Statistics& statistics) const& {
        return Walk(*this, set, statistics);
    }
    // A walk from row `position` (counted from 0), a multiple of kStartRows.
    Walk walkFrom(const ModelSet& set, const Statistics& statistics, std::size_t position) const& {
        return Walk(*this, set, statistics, position);
    }
    // A walk keeps references to its ranking, set and statistics, which must outlive it.
    Walk walk(const ModelSet& set, const Statistics& statistics) const&& = delete;
    Walk walkFrom(const ModelSet& set, const Statistics& statistics,
                  std::size_t position) const&& = delete;

private:
    static std::unique_ptr<Entry[]> sortByValue(const ModelSet& set, const Statistics& statistics);

    std::unique_ptr<Entry[]> order_;
    std::size_t count_ = 0;
    std::vector<Tally> starts_; // of the walks from every kStartRows-th row
    bool ranked_ = false;
    std::optional<double> confidenceLevel_;
    std::size_t confidenceRows_ = 0; // leading rows in the confidence set
    std::size_t keptRows_ = std::numeric_limits<std::size_t>::max();
};

} // namespace ostrel
