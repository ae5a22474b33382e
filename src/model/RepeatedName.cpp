// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RepeatedName.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ostrel {
namespace {

// Most bits of a hash that choose a model's bucket: a million buckets at most.
constexpr unsigned kMostBucketBits = 20;

// FNV-1a over the name's bytes, its bits then spread by Fibonacci hashing so that the top bits,
// which choose the bucket, depend on every byte: names are short, and this takes a fraction of
// the library's hash.
std::uint64_t hashOf(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash * 0x9e3779b97f4a7c15u;
}

// The models of each bucket of equal hash bits lie together in `order`, bucket after bucket,
// from bucket b's start, starts[b], to the next bucket's. One counting pass and one placing
// pass, where a sort of every model by its hash would take several times as long.
struct Buckets {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> order;
};

Buckets bucketed(const std::vector<std::uint64_t>& hashes, unsigned bits) {
    const auto bucketOf = [bits](std::uint64_t hash) { return hash >> (64 - bits); };
    Buckets buckets;
    buckets.starts.assign((std::size_t{1} << bits) + 1, 0);
    for (const std::uint64_t hash : hashes)
        ++buckets.starts[bucketOf(hash) + 1];
    for (std::size_t b = 1; b < buckets.starts.size(); ++b)
        buckets.starts[b] += buckets.starts[b - 1];
    std::vector<std::uint32_t> next(buckets.starts.begin(), buckets.starts.end() - 1);
    buckets.order.resize(hashes.size());
    // In file order, so that each bucket keeps it.
    for (std::uint32_t i = 0; i < hashes.size(); ++i)
        buckets.order[next[bucketOf(hashes[i])]++] = i;
    return buckets;
}

} // namespace

std::optional<RepeatedName> RepeatedName::find(const ModelSet& set) {
    const std::size_t count = set.count();
    if (count < 2)
        return std::nullopt;
    // Memory runs out long before a set holds this many models.
    if (count > UINT32_MAX)
        throw std::length_error("too many models to number in 32 bits");
    std::vector<std::uint64_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i)
        hashes[i] = hashOf(set.name(i));
    // About four models a bucket.
    const unsigned bits = std::clamp<unsigned>(std::bit_width(count) - 2, 1, kMostBucketBits);
    const Buckets buckets = bucketed(hashes, bits);
    std::optional<RepeatedName> found;
    for (std::size_t b = 0; b + 1 < buckets.starts.size(); ++b) {
        // Each later model of a bucket is matched to the earliest of its own name before it.
        for (std::uint32_t later = buckets.starts[b] + 1; later < buckets.starts[b + 1]; ++later) {
            const std::size_t repeat = buckets.order[later];
            if (found && repeat >= found->repeat)
                break;
            for (std::uint32_t earlier = buckets.starts[b]; earlier < later; ++earlier) {
                const std::size_t first = buckets.order[earlier];
                if (hashes[first] == hashes[repeat] && set.name(first) == set.name(repeat)) {
                    found = RepeatedName{first, repeat};
                    break;
                }
            }
        }
    }
    return found;
}

} // namespace ostrel
