// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSet.h"

#include <stdexcept>

namespace ostrel {

void ModelSet::add(std::string_view name, double aic) {
    hasStatistics_ = false;
    if (count_ % kBlockModels == 0) {
        Block& block = blocks_.emplace_back();
        block.records.reserve(kBlockModels);
    }
    Block& block = blocks_.back();
    block.records.push_back({aic, 0.0, static_cast<std::uint32_t>(block.names.size()),
                             static_cast<std::uint8_t>(name.size())});
    block.names.append(name);
    ++count_;
}

void ModelSet::clear() {
    *this = ModelSet();
}

const ModelSet::Record& ModelSet::record(std::size_t index) const {
    if (index >= count_)
        throw std::out_of_range("no model numbered " + std::to_string(index + 1));
    return blocks_[index >> kBlockBits].records[index & (kBlockModels - 1)];
}

ModelSet::Record& ModelSet::record(std::size_t index) {
    return const_cast<Record&>(static_cast<const ModelSet&>(*this).record(index));
}

std::string_view ModelSet::name(std::size_t index) const {
    const Record& r = record(index);
    return std::string_view(blocks_[index >> kBlockBits].names).substr(r.nameBegin, r.nameLength);
}

double ModelSet::aic(std::size_t index) const {
    return record(index).aic;
}

void ModelSet::requireStatistics() const {
    if (!hasStatistics_)
        throw std::logic_error("the statistics of the model set are not computed");
}

double ModelSet::minAic() const {
    requireStatistics();
    return minAic_;
}

double ModelSet::weightSum() const {
    requireStatistics();
    return weightSum_;
}

double ModelSet::weight(std::size_t index) const {
    requireStatistics();
    return record(index).weight;
}

ModelEntry ModelSet::model(std::size_t index) const {
    requireStatistics();
    const Record& r = record(index);
    // The same operations as computeStatistics would store, so every figure is the same double.
    // Adding +0 turns the difference -0 - (+0) into 0, so no figure shows a negative zero.
    return {name(index), r.aic, r.aic - minAic_ + 0.0, r.weight, bestWeight_ / r.weight};
}

ModelEntry ModelSet::best() const {
    requireStatistics();
    return model(bestIndex_ - 1);
}

} // namespace ostrel
