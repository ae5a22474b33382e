// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Starting value of the search for the smallest value, of the AIC or of the criterion ranked
// by: only a value strictly below it can win, so a set whose values all lie at or above it has
// no best model.
inline constexpr double kValueSentinel = 99999999999.0;

// The models of one file, in file order: each one's name, its value as read (its AIC, or a value
// ranked under a label) and, in a set with K, its number of estimated parameters. The figures
// that follow from them are worked out by Statistics::compute and kept apart from the set.
//
// Models are kept in blocks of a fixed size that never move once filled: a set costs what it
// holds, growing by one block at a time, with no room reserved on a guess and nothing copied as
// it grows.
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

    // The accessors of one model throw std::out_of_range past the end.
    std::size_t count() const { return count_; }
    std::string_view name(std::size_t index) const {
        const Record& r = record(index);
        if (r.nameLength <= kInlineName)
            return {r.name, r.nameLength};
        return longName(index, r);
    }
    double aic(std::size_t index) const { return record(index).aic; }
    // The model's K; 0 in a set without K.
    double k(std::size_t index) const {
        checkIndex(index);
        return withK_ ? blocks_[index >> kBlockBits].ks[index & (kBlockModels - 1)] : 0.0;
    }
    bool hasK() const { return withK_; }
    // Throws std::out_of_range for the model at `index`, past the end of a set.
    [[noreturn]] static void throwPastTheEnd(std::size_t index);

    // The smallest AIC strictly below kValueSentinel, the first in file order of equal ones, and
    // its number counted from 1; the number is 0 when no AIC lies below the sentinel.
    double smallestAic() const { return smallestAic_; }
    std::size_t smallestAicNumber() const { return smallestNumber_; }

    // A pass over every model may go a block at a time, the blocks shared out over threads:
    // block b holds the models from b * kBlockModels on.
    static constexpr std::size_t kBlockBits = 16;
    static constexpr std::size_t kBlockModels = std::size_t{1} << kBlockBits;
    std::size_t blockCount() const { return blocks_.size(); }
    // Calls visit(index, aic, k) for every model of block `block` in order, with K 0 in a set
    // without K.
    template <typename Visit> void visitBlock(std::size_t block, Visit visit) const {
        const Block& b = blocks_[block];
        const std::size_t first = block * kBlockModels;
        if (withK_) {
            for (std::size_t i = 0; i < b.records.size(); ++i)
                visit(first + i, b.records[i].aic, b.ks[i]);
        } else {
            for (std::size_t i = 0; i < b.records.size(); ++i)
                visit(first + i, b.records[i].aic, 0.0);
        }
    }

private:
    // 24 bytes: a short name, as almost every name is, lies in the record itself, so reading
    // a model costs one fetch from memory; a longer one lies in its block's names.
    static constexpr std::size_t kInlineName = 15;
    struct Record {
        double aic;
        char name[kInlineName]; // the name, or the start of a longer one in the block's names
        std::uint8_t nameLength;
    };
    struct Block {
        std::vector<Record> records;
        std::string names;
        // Each record's K in a set with K; none otherwise. The criterion's values are worked
        // out from the AIC and K wherever they are needed rather than kept: filling the memory
        // to keep them took longer than working them out again (docs/PERFORMANCE.md).
        std::vector<double> ks;
    };

    void checkIndex(std::size_t index) const {
        if (index >= count_)
            throwPastTheEnd(index);
    }
    const Record& record(std::size_t index) const {
        checkIndex(index);
        return blocks_[index >> kBlockBits].records[index & (kBlockModels - 1)];
    }
    void addRecord(std::string_view name, double aic);
    std::string_view longName(std::size_t index, const Record& r) const;
    // Copies the long names of `to`'s records from `first` on, which came from `from`, to `to`.
    static void rehomeLongNames(Block& to, std::size_t first, const Block& from);

    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    // Kept as models are added, so the statistics need no pass of their own to find it.
    double smallestAic_ = kValueSentinel;
    std::size_t smallestNumber_ = 0;
    bool withK_ = false;
};

} // namespace ostrel
