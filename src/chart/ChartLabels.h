// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The labels of a chart's bars: each name whole when it is short enough, else cut in the middle
// with an ellipsis, so that its start and its end stay (where formulas differ: "abundance ~
// ele…st + slope"). Two different names never get the same label: where cuts meet, the names'
// shared start and end are cut instead and the part between, where they differ, is shown
// ("abundance ~ …slope + …soil_moisture"), two more characters of it each time they still
// meet, at the latest until the names are whole.
class ChartLabels {
public:
    // The labels of `names`, in their order, each cut to at most `longest` characters (at least
    // 3) where that keeps them apart.
    static std::vector<std::string> of(const std::vector<std::string_view>& names,
                                       std::size_t longest);

    // The groups of positions whose labels in `labels` are the same while their names differ;
    // none when the labels keep the names apart.
    static std::vector<std::vector<std::size_t>> clashes(const std::vector<std::string_view>& names,
                                                         const std::vector<std::string>& labels);

    // `name` cut in the middle to `longest` characters, the ellipsis one of them.
    static std::string middleCut(std::string_view name, std::size_t longest);
};

} // namespace ostrel
