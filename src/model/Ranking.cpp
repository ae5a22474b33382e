// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Ranking.h"

#include "model/WorkerThreads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ostrel {
namespace {

// The bits of a double as an unsigned number in the same order as the values (no NaN). Adding
// +0 turns -0 into 0, which it equals and must tie with.
std::uint64_t orderedBits(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Sorts `count` items by increasing value, equal values keeping their order: a stable radix sort
// on the bits of the values less those of the smallest, `base`, eleven bits at a time from the
// lowest, skipping the digits all values share. Values of a model set seldom span more than 55
// of the 64 bits, so five passes do; its passes run straight through memory, where a comparison
// sort of a million models jumps about. `scratch` has room for `count` items; the result is left
// in `items`.
template <typename Item>
void radixSortByValue(Item* items, Item* scratch, std::size_t count, std::uint64_t base) {
    constexpr int kDigitBits = 11;
    constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
    constexpr std::size_t kRadix = std::size_t{1} << kDigitBits;
    const auto digit = [base](const Item& item, int place) {
        return ((orderedBits(item.value) - base) >> (kDigitBits * place)) & (kRadix - 1);
    };
    // Every digit's counts in one pass, then one pass per digit where the values differ.
    std::vector<std::array<std::size_t, kRadix>> counts(kDigits);
    for (const Item* item = items; item != items + count; ++item) {
        for (int place = 0; place < kDigits; ++place)
            ++counts[place][digit(*item, place)];
    }
    Item* from = items;
    Item* to = scratch;
    for (int place = 0; place < kDigits; ++place) {
        if (std::ranges::find(counts[place], count) != counts[place].end())
            continue;
        std::array<std::size_t, kRadix> next{};
        for (std::size_t value = 1; value < next.size(); ++value)
            next[value] = next[value - 1] + counts[place][value - 1];
        for (const Item* item = from; item != from + count; ++item)
            to[next[digit(*item, place)]++] = *item;
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + count, items);
}

// Merges the sorted runs `first` and `second` into `out` on two threads: the output is cut in
// the middle where a merge would be after half of it, found by halving, and each thread merges
// its share. A merge takes from `first` on equal values, so equal values keep their order.
template <typename Item, typename Less>
void mergeOnTwoThreads(std::span<const Item> first, std::span<const Item> second, Item* out,
                       Less less) {
    const std::size_t half = (first.size() + second.size()) / 2;
    // The number of items of `first` among the first `half` merged: the first position whose
    // item comes after the item of `second` it would meet.
    std::size_t low = half > second.size() ? half - second.size() : 0;
    std::size_t high = std::min(half, first.size());
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (!less(second[half - middle - 1], first[middle]))
            low = middle + 1;
        else
            high = middle;
    }
    const std::size_t fromFirst = low;
    const std::size_t fromSecond = half - fromFirst;
    WorkerThreads::runTwo(
        [&] {
            std::merge(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(fromFirst),
                       second.begin(), second.begin() + static_cast<std::ptrdiff_t>(fromSecond),
                       out, less);
        },
        [&] {
            std::merge(first.begin() + static_cast<std::ptrdiff_t>(fromFirst), first.end(),
                       second.begin() + static_cast<std::ptrdiff_t>(fromSecond), second.end(),
                       out + half, less);
        });
}

// Below this many models one core sorts them all.
constexpr std::size_t kSplitSortModels = std::size_t{1} << 16;

} // namespace

// Each entry carries what the walks need, so they run straight through the order. The two
// halves are filled and sorted at once on two threads, then merged; a merge keeps the first
// half's item first among equal values, so equal values still keep file order.
std::unique_ptr<Ranking::Entry[]> Ranking::sortByValue(const ModelSet& set,
                                                       const Statistics& statistics) {
    const std::size_t count = set.count();
    // Left uninitialised: every entry is written before it is read.
    auto entries = std::make_unique_for_overwrite<Entry[]>(count);
    auto scratch = std::make_unique_for_overwrite<Entry[]>(count);
    const std::uint64_t base = orderedBits(statistics.lowestRankValue());
    const auto sortPart = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const double value = statistics.rankValue(set, i);
            entries[i] = {value, relativeLikelihood(statistics.differenceOf(value)), i};
        }
        radixSortByValue(entries.get() + first, scratch.get() + first, last - first, base);
    };
    if (count < kSplitSortModels || WorkerThreads::available() < 2) {
        sortPart(0, count);
        return entries;
    }
    const std::size_t half = count / 2;
    WorkerThreads::runTwo([&] { sortPart(0, half); }, [&] { sortPart(half, count); });
    mergeOnTwoThreads(
        std::span<const Entry>(entries.get(), half),
        std::span<const Entry>(entries.get() + half, count - half), scratch.get(),
        [](const Entry& a, const Entry& b) { return orderedBits(a.value) < orderedBits(b.value); });
    return scratch;
}

Ranking Ranking::bestFirst(const ModelSet& set, const Statistics& statistics,
                           std::optional<double> confidenceLevel) {
    Ranking ranking;
    ranking.ranked_ = true;
    ranking.confidenceLevel_ = confidenceLevel;
    ranking.order_ = sortByValue(set, statistics);
    ranking.count_ = set.count();

    Tally tally;
    ranking.starts_.reserve(ranking.count_ / kStartRows + 1);
    for (std::size_t i = 0; i < ranking.count_; ++i) {
        if (i % kStartRows == 0)
            ranking.starts_.push_back(tally);
        tally.add(i, ranking.order_[i]);
    }

    if (confidenceLevel) {
        // The same walk the writers make, so the set agrees with the figures written.
        Walk walk = ranking.walk(set, statistics);
        TableRow row;
        std::size_t rows = 0;
        // The last cumulative weight is 1, above any level, so the walk stops at a row.
        while (walk.next(row)) {
            ++rows;
            if (row.cumulativeWeight >= *confidenceLevel)
                break;
        }
        const double boundaryValue = statistics.rankValue(set, row.index);
        while (rows < ranking.count_ && ranking.order_[rows].value == boundaryValue)
            ++rows;
        ranking.confidenceRows_ = rows;
    }
    return ranking;
}

Ranking::Walk::Walk(const Ranking& ranking, const ModelSet& set, const Statistics& statistics,
                    std::size_t position)
    : ranking_(ranking), set_(set), statistics_(statistics), position_(position) {
    if (!ranking.ranked_ || position >= ranking.rowCount(set))
        return;
    if (position % kStartRows != 0)
        throw std::invalid_argument("a ranked walk starts at a multiple of kStartRows");
    tally_ = ranking.starts_.at(position / kStartRows);
}

bool Ranking::Walk::next(TableRow& row) {
    const std::size_t position = position_;
    if (!step(row))
        return false;
    row.model = modelAt(position, row.index);
    return true;
}

std::size_t Ranking::Walk::next(std::span<TableRow> rows) {
    const std::size_t first = position_;
    std::size_t filled = 0;
    while (filled < rows.size() && step(rows[filled]))
        ++filled;
    for (std::size_t i = 0; i < filled; ++i)
        rows[i].model = modelAt(first + i, rows[i].index);
    return filled;
}

ModelEntry Ranking::Walk::modelAt(std::size_t position, std::size_t index) const {
    if (!ranking_.ranked_)
        return statistics_.model(set_, index);
    // The order holds the relative likelihood beside the index, where the statistics' weight
    // lies anywhere in memory for a ranked row; the same division gives the same weight.
    return statistics_.model(set_, index,
                             statistics_.weightOf(ranking_.order_[position].relativeLikelihood));
}

bool Ranking::Walk::step(TableRow& row) {
    if (position_ >= ranking_.rowCount(set_))
        return false;
    if (!ranking_.ranked_) {
        row.index = position_++;
        return true;
    }
    const Entry& entry = ranking_.order_[position_];
    tally_.add(position_, entry);
    row.index = entry.index;
    row.rank = tally_.rank;
    // The exact sum so far, rounded once, over the total every weight is divided by: the first
    // row's is its weight and the last row's is that total over itself, 1, and each lies within
    // a unit or two in the last place of the exact share.
    row.cumulativeWeight = statistics_.weightOf(tally_.relativeLikelihoods.rounded());
    row.inConfidenceSet = position_ < ranking_.confidenceRows_;
    ++position_;
    return true;
}

} // namespace ostrel
