// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Criterion.h"
#include "ModelEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Starting value of the search for the smallest AIC: only a value strictly below it can win.
inline constexpr double kAicSentinel = 99999999999.0;

// The models of one file, in file order, and the statistics computeStatistics works out, by the
// AIC or by another criterion.
//
// Models are kept in blocks of a fixed size that never move once filled: a set costs what it
// holds, growing by one block at a time, with no room reserved on a guess and nothing copied as
// it grows. A name and an AIC value, and K in a set with K, are all that is stored besides each
// model's weight; the other figures follow from those on reading.
//
// The statistics can only be read once computed: before that, or after a model is added, every
// figure accessor throws std::logic_error instead of reading what is not there.
class ModelSet {
public:
    static constexpr std::size_t kLongestName = 255;

    // Adds a model at the end; `name` is valid UTF-8 of at most kLongestName bytes (longer
    // throws std::length_error).
    void add(std::string_view name, double aic);
    // The same with the model's number of estimated parameters, which criteria other than the
    // AIC need. A set holds K for every model or for none: mixing throws std::logic_error.
    void add(std::string_view name, double aic, double k);
    // Adds every model of `other` at the end, in its order, taking over its memory; `other` is
    // left empty.
    void append(ModelSet&& other);
    void clear();

    std::size_t count() const { return count_; }
    std::string_view name(std::size_t index) const {
        const Record& r = record(index);
        if (r.nameLength <= kInlineName)
            return {r.name, r.nameLength};
        return longName(index, r);
    }
    double aic(std::size_t index) const { return record(index).aic; }
    bool hasK() const { return withK_; }

    // The criterion of the statistics; the AIC until they are computed.
    const Criterion& criterion() const { return criterion_; }
    // The value the rows are ranked by: the AIC, or when the set holds K, the criterion's
    // difference from the smallest, the very figure written for it.
    double rankValue(std::size_t index) const {
        requireStatistics();
        return withK_ ? difference(criterionValue(index)) : aic(index);
    }
    double lowestRankValue() const {
        requireStatistics();
        return withK_ ? 0.0 : minAic_;
    }

    bool hasStatistics() const { return hasStatistics_; }
    // Number of the best model counted from 1, as in the report; 0 while none is found.
    std::size_t bestIndex() const { return hasStatistics_ ? bestIndex_ : 0; }
    double minAic() const {
        requireStatistics();
        return minAic_;
    }
    double weightSum() const {
        requireStatistics();
        return weightSum_;
    }
    double weight(std::size_t index) const {
        requireStatistics();
        return record(index).weight;
    }
    // A model with its figures; throws std::out_of_range past the end.
    ModelEntry model(std::size_t index) const {
        requireStatistics();
        const Record& r = record(index);
        // The same operations as computeStatistics would store, so every figure is the same
        // double. Adding +0 turns the difference -0 - (+0) into 0: no figure shows a negative
        // zero.
        if (!withK_)
            return {name(index), r.aic, r.aic - minAic_ + 0.0, r.weight, bestWeight_ / r.weight,
                    0.0,         r.aic};
        const double k = kOf(index);
        const DoubleDouble value = criterion_.value(r.aic, k);
        return {name(index), r.aic,       difference(value), r.weight, bestWeight_ / r.weight,
                k,           value.high()};
    }
    ModelEntry best() const {
        requireStatistics();
        return model(bestIndex_ - 1);
    }

private:
    friend struct StatisticsWork;

    // 32 bytes: a short name, as almost every name is, lies in the record itself, so reading
    // a model costs one fetch from memory; a longer one lies in its block's names.
    static constexpr std::size_t kInlineName = 15;
    struct Record {
        double aic;
        double weight;
        char name[kInlineName]; // the name, or the start of a longer one in the block's names
        std::uint8_t nameLength;
    };
    struct Block {
        std::vector<Record> records;
        std::string names;
        // Each record's K in a set with K; none otherwise. The criterion's values are worked
        // out from the AIC and K wherever they are needed, not kept: a value took 16 bytes a
        // model, and touching that much new memory took longer than working it out again.
        std::vector<double> ks;
    };
    static constexpr std::size_t kBlockBits = 16;
    static constexpr std::size_t kBlockModels = std::size_t{1} << kBlockBits;

    const Record& record(std::size_t index) const {
        if (index >= count_)
            throwPastTheEnd(index);
        return blocks_[index >> kBlockBits].records[index & (kBlockModels - 1)];
    }
    double kOf(std::size_t index) const {
        return blocks_[index >> kBlockBits].ks[index & (kBlockModels - 1)];
    }
    DoubleDouble criterionValue(std::size_t index) const {
        return criterion_.value(aic(index), kOf(index));
    }
    // The criterion's value less the smallest: the high parts' difference, exact when they lie
    // within a factor of two, then the low parts', so the size of the AIC costs no digits.
    double difference(DoubleDouble value) const {
        return (value.high() - bestValue_.high()) + (value.low() - bestValue_.low()) + 0.0;
    }
    void addRecord(std::string_view name, double aic);
    void requireStatistics() const {
        if (!hasStatistics_)
            throwNoStatistics();
    }
    std::string_view longName(std::size_t index, const Record& r) const;
    // Copies the long names of `to`'s records from `first` on, which came from `from`, to `to`.
    static void rehomeLongNames(Block& to, std::size_t first, const Block& from);
    [[noreturn]] static void throwPastTheEnd(std::size_t index);
    [[noreturn]] static void throwNoStatistics();

    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    // Kept as models are added, so the statistics need no pass of their own to find it: the
    // smallest AIC strictly below the sentinel, the first in file order of equal ones, and its
    // number counted from 1 (0 while there is none).
    double smallestAic_ = kAicSentinel;
    std::size_t smallestNumber_ = 0;
    bool withK_ = false;
    bool hasStatistics_ = false;
    Criterion criterion_;
    DoubleDouble bestValue_; // the smallest criterion value, in a set with K
    std::size_t bestIndex_ = 0;
    double minAic_ = kAicSentinel;
    double weightSum_ = 0.0;
    double bestWeight_ = 0.0;
};

} // namespace ostrel
