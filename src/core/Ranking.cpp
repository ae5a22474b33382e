// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ranking.h"

#include <algorithm>

namespace ostrel {

Ranking Ranking::byAic(const ModelSet& set, std::optional<double> confidenceLevel) {
    Ranking ranking;
    ranking.ranked_ = true;
    ranking.confidenceLevel_ = confidenceLevel;
    ranking.order_.reserve(set.count());
    for (std::size_t i = 0; i < set.count(); ++i)
        ranking.order_.push_back({set.aic(i), i});
    // The index breaks ties, so equal AIC values keep file order without a stable sort.
    std::sort(ranking.order_.begin(), ranking.order_.end(), [](const Entry& a, const Entry& b) {
        return a.aic < b.aic || (a.aic == b.aic && a.index < b.index);
    });

    RunningTotal total;
    for (const Entry& entry : ranking.order_)
        total.add(set.weight(entry.index));
    // Dividing by the very total the rows sum to makes the last cumulative weight exactly 1.
    ranking.totalWeight_ = total.total();

    if (confidenceLevel) {
        // The same walk the writers make, so the set agrees with the figures written.
        Walk walk = ranking.walk(set);
        TableRow row;
        std::size_t rows = 0;
        // The last cumulative weight is 1, above any level, so the walk stops at a row.
        while (walk.next(row)) {
            ++rows;
            if (row.cumulativeWeight >= *confidenceLevel)
                break;
        }
        const double boundaryAic = set.aic(row.index);
        while (rows < ranking.order_.size() && ranking.order_[rows].aic == boundaryAic)
            ++rows;
        ranking.confidenceRows_ = rows;
    }
    return ranking;
}

bool Ranking::Walk::next(TableRow& row) {
    if (position_ == set_.count())
        return false;
    if (!ranking_.ranked_) {
        row = {position_++, 0, 0.0, false};
        return true;
    }
    const Entry& entry = ranking_.order_[position_];
    if (position_ == 0 || entry.aic != previousAic_)
        rank_ = position_ + 1;
    previousAic_ = entry.aic;
    row.index = entry.index;
    row.rank = rank_;
    row.cumulativeWeight = weights_.add(set_.weight(entry.index)) / ranking_.totalWeight_;
    row.inConfidenceSet = position_ < ranking_.confidenceRows_;
    ++position_;
    return true;
}

} // namespace ostrel
