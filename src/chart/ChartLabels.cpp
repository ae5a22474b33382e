// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLabels.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <numeric>

namespace ostrel {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes that all the names of `group` start with, and those they end with, in whole
// characters and never overlapping in the shortest.
std::pair<std::size_t, std::size_t> commonEnds(const std::vector<std::string_view>& names,
                                               const std::vector<std::size_t>& group) {
    const std::string_view first = names[group.front()];
    std::size_t prefix = first.size();
    for (const std::size_t i : group) {
        const std::string_view name = names[i];
        const auto differs = std::mismatch(first.begin(), first.end(), name.begin(), name.end());
        prefix = std::min(prefix, static_cast<std::size_t>(differs.first - first.begin()));
    }
    std::size_t suffix = first.size() - prefix;
    for (const std::size_t i : group) {
        const std::string_view name = names[i];
        const auto differs =
            std::mismatch(first.rbegin(), first.rend(), name.rbegin(), name.rend());
        suffix = std::min({suffix, static_cast<std::size_t>(differs.first - first.rbegin()),
                           name.size() - prefix});
    }
    while (prefix > 0 && prefix < first.size() && isContinuation(first[prefix]))
        --prefix;
    while (suffix > 0 && isContinuation(first[first.size() - suffix]))
        --suffix;
    return {prefix, suffix};
}

// A label of a name whose start (`prefix` bytes) and end (`suffix` bytes) others share: those
// cut as a label's ends are, and between them the part that differs, cut to `middle`
// characters; the whole name when that is no shorter.
std::string parted(std::string_view name, std::size_t prefix, std::size_t suffix,
                   std::size_t middle, std::size_t longest) {
    const std::size_t tailKept = (longest - 1) / 2;
    const std::size_t headKept = longest - 1 - tailKept;
    const std::string_view head = name.substr(0, prefix);
    const std::string_view tail = name.substr(name.size() - suffix);
    std::string label =
        Utf8Text::length(head) > headKept
            ? std::string(Utf8Text::leading(head, headKept)) + std::string(kEllipsis)
            : std::string(head);
    label += ChartLabels::middleCut(name.substr(prefix, name.size() - prefix - suffix), middle);
    if (Utf8Text::length(tail) > tailKept)
        label += std::string(kEllipsis) + std::string(Utf8Text::trailing(tail, tailKept));
    else
        label += tail;
    return Utf8Text::length(label) < Utf8Text::length(name) ? label : std::string(name);
}

} // namespace

std::string ChartLabels::middleCut(std::string_view name, std::size_t longest) {
    if (Utf8Text::length(name) <= longest)
        return std::string(name);
    const std::size_t kept = longest - 1;
    const std::size_t tail = kept / 2;
    return std::string(Utf8Text::leading(name, kept - tail)) + std::string(kEllipsis) +
           std::string(Utf8Text::trailing(name, tail));
}

std::vector<std::vector<std::size_t>>
ChartLabels::clashes(const std::vector<std::string_view>& names,
                     const std::vector<std::string>& labels) {
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a] < labels[b]; });
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        bool differ = false;
        for (; end < order.size() && labels[order[end]] == labels[order[start]]; ++end)
            differ = differ || names[order[end]] != names[order[start]];
        if (differ)
            groups.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(start),
                                order.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return groups;
}

std::vector<std::string> ChartLabels::of(const std::vector<std::string_view>& names,
                                         std::size_t longest) {
    std::vector<std::string> labels;
    for (const std::string_view name : names)
        labels.push_back(middleCut(name, longest));
    // Each round lengthens the middles of the labels that met, up to the whole name, which
    // no other name has: the rounds end.
    std::vector<std::size_t> middles(names.size(), longest);
    for (auto groups = clashes(names, labels); !groups.empty(); groups = clashes(names, labels)) {
        for (const std::vector<std::size_t>& group : groups) {
            const auto [prefix, suffix] = commonEnds(names, group);
            for (const std::size_t i : group) {
                middles[i] += 2;
                labels[i] = middles[i] > Utf8Text::length(names[i])
                                ? std::string(names[i])
                                : parted(names[i], prefix, suffix, middles[i], longest);
            }
        }
    }
    return labels;
}

} // namespace ostrel
