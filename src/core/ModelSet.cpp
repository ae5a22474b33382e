// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ostrel {

void ModelSet::add(std::string_view name, double aic) {
    if (name.size() > kLongestName)
        throw std::length_error("a model name of more than 255 bytes");
    hasStatistics_ = false;
    if (count_ % kBlockModels == 0)
        blocks_.emplace_back().records.reserve(kBlockModels);
    Block& block = blocks_.back();
    Record& r = block.records.emplace_back();
    r.aic = aic;
    r.weight = 0.0;
    r.nameLength = static_cast<std::uint8_t>(name.size());
    if (name.size() <= kInlineName) {
        std::memcpy(r.name, name.data(), name.size());
    } else {
        const auto start = static_cast<std::uint32_t>(block.names.size());
        std::memcpy(r.name, &start, sizeof start);
        block.names.append(name);
    }
    ++count_;
}

void ModelSet::append(const ModelSet& other) {
    hasStatistics_ = false;
    for (const Block& from : other.blocks_) {
        // Records are copied as they are, as many at a time as the last block has room for;
        // only a long name must move to its new block's names.
        for (std::size_t taken = 0; taken < from.records.size();) {
            if (count_ % kBlockModels == 0)
                blocks_.emplace_back().records.reserve(kBlockModels);
            Block& to = blocks_.back();
            const std::size_t first = to.records.size();
            const std::size_t copied = std::min(from.records.size() - taken, kBlockModels - first);
            const auto source = from.records.begin() + static_cast<std::ptrdiff_t>(taken);
            to.records.insert(to.records.end(), source,
                              source + static_cast<std::ptrdiff_t>(copied));
            for (std::size_t i = first; i < first + copied; ++i) {
                Record& r = to.records[i];
                if (r.nameLength > kInlineName) {
                    std::uint32_t start = 0;
                    std::memcpy(&start, r.name, sizeof start);
                    const auto moved = static_cast<std::uint32_t>(to.names.size());
                    to.names.append(from.names, start, r.nameLength);
                    std::memcpy(r.name, &moved, sizeof moved);
                }
            }
            taken += copied;
            count_ += copied;
        }
    }
}

void ModelSet::clear() {
    *this = ModelSet();
}

std::string_view ModelSet::longName(std::size_t index, const Record& r) const {
    std::uint32_t start = 0;
    std::memcpy(&start, r.name, sizeof start);
    return std::string_view(blocks_[index >> kBlockBits].names).substr(start, r.nameLength);
}

void ModelSet::throwPastTheEnd(std::size_t index) {
    throw std::out_of_range("no model numbered " + std::to_string(index + 1));
}

void ModelSet::throwNoStatistics() {
    throw std::logic_error("the statistics of the model set are not computed");
}

} // namespace ostrel
