// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ModelSet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ostrel {

void ModelSet::add(std::string_view name, double aic) {
    if (withK_)
        throw std::logic_error("a model without K in a set with K");
    addRecord(name, aic);
}

// The first model decides whether the set carries K, because count_ is 0 only for a new or cleared
// set; after that, every add must match that choice.
void ModelSet::add(std::string_view name, double aic, double k) {
    if (count_ == 0)
        withK_ = true;
    else if (!withK_)
        throw std::logic_error("a model with K in a set without K");
    addRecord(name, aic);
    // addRecord has already opened a new block if one was needed, so back() holds this record, and
    // ks stays aligned index for index with records.
    blocks_.back().ks.push_back(k);
}

void ModelSet::addRecord(std::string_view name, double aic) {
    if (name.size() > kLongestName)
        throw std::length_error("a model name of more than 255 bytes");
    // A strict comparison keeps the first of equal AICs, and a value at or above the sentinel
    // never wins. Numbers count from 1: a third model (count_ 2) with the new smallest AIC becomes
    // number 3.
    if (smallestAic_ > aic) {
        smallestAic_ = aic;
        smallestNumber_ = count_ + 1;
    }
    // A block opens at every multiple of kBlockModels; count_ 65536, for example, opens block 1.
    // Reserving a whole block means its records never reallocate.
    if (count_ % kBlockModels == 0) {
        Block& block = blocks_.emplace_back();
        block.records.reserve(kBlockModels);
        if (withK_)
            block.ks.reserve(kBlockModels);
    }
    Block& block = blocks_.back();
    Record& r = block.records.emplace_back();
    r.aic = aic;
    r.nameLength = static_cast<std::uint8_t>(name.size());
    if (name.size() <= kInlineName) {
        // std::copy, not memcpy: an empty name may have no address, which memcpy must not get.
        std::copy(name.begin(), name.end(), r.name);
    } else {
        // The first four bytes of the inline array hold the name's offset in the block's names. A
        // block of 65536 names of up to 255 bytes stays below 2^32 bytes.
        const auto start = static_cast<std::uint32_t>(block.names.size());
        std::memcpy(r.name, &start, sizeof start);
        block.names.append(name);
    }
    ++count_;
}

// The offsets point into from.names; each long name is copied onto the end of to.names and its
// record gets the new offset.
void ModelSet::rehomeLongNames(Block& to, std::size_t first, const Block& from) {
    for (std::size_t i = first; i < to.records.size(); ++i) {
        Record& r = to.records[i];
        if (r.nameLength <= kInlineName)
            continue;
        std::uint32_t start = 0;
        std::memcpy(&start, r.name, sizeof start);
        const auto moved = static_cast<std::uint32_t>(to.names.size());
        to.names.append(from.names, start, r.nameLength);
        std::memcpy(r.name, &moved, sizeof moved);
    }
}

void ModelSet::append(ModelSet&& other) {
    if (other.count_ == 0)
        return;
    if (count_ == 0)
        withK_ = other.withK_;
    else if (withK_ != other.withK_)
        throw std::logic_error("a set with K joined to one without");
    // Room is what the last block still lacks: count_ 65540 leaves 65532. When count_ is a
    // multiple of kBlockModels, room is 0 and other's blocks are simply moved over.
    const std::size_t room = count_ % kBlockModels == 0 ? 0 : kBlockModels - count_ % kBlockModels;
    const std::size_t moved = std::min(room, other.count_);
    // The first models of `other` fill this set's last block; every block of `other` then
    // moves down by as many records within its own memory and takes as many from the next,
    // so the blocks come over full without a copy of the whole set being made.
    for (std::size_t b = 0; moved > 0 && b < other.blocks_.size(); ++b) {
        Block& from = other.blocks_[b];
        Block& to = b == 0 ? blocks_.back() : other.blocks_[b - 1];
        const std::size_t first = to.records.size();
        // The last block of other may hold fewer than `moved` records.
        const std::size_t count = std::min(moved, from.records.size());
        to.records.insert(to.records.end(), from.records.begin(),
                          from.records.begin() + static_cast<std::ptrdiff_t>(count));
        rehomeLongNames(to, first, from);
        from.records.erase(from.records.begin(),
                           from.records.begin() + static_cast<std::ptrdiff_t>(count));
        if (withK_) {
            to.ks.insert(to.ks.end(), from.ks.begin(),
                         from.ks.begin() + static_cast<std::ptrdiff_t>(count));
            from.ks.erase(from.ks.begin(), from.ks.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    // Only blocks the shift emptied are skipped.
    for (Block& block : other.blocks_) {
        if (!block.records.empty())
            blocks_.push_back(std::move(block));
    }
    // On equal smallest values, this set's model is kept because it comes earlier. Other's number
    // is shifted by count_ before count_ grows.
    if (smallestAic_ > other.smallestAic_) {
        smallestAic_ = other.smallestAic_;
        smallestNumber_ = count_ + other.smallestNumber_;
    }
    count_ += other.count_;
    other.clear();
}

void ModelSet::clear() {
    *this = ModelSet();
}

std::string_view ModelSet::longName(std::size_t index, const Record& r) const {
    std::uint32_t start = 0;
    std::memcpy(&start, r.name, sizeof start);
    // The high bits of the index choose the block, and the offset and length pick the name from
    // that block's names.
    return std::string_view(blocks_[index >> kBlockBits].names).substr(start, r.nameLength);
}

void ModelSet::throwPastTheEnd(std::size_t index) {
    throw std::out_of_range("no model numbered " + std::to_string(index + 1));
}

} // namespace ostrel
