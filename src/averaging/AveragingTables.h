// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/AveragedEstimate.h"
#include "averaging/AveragingOptions.h"
#include "averaging/SummaryTable.h"
#include "averaging/VariableImportance.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The two tables of inference from the whole set, ready for SummaryTableWriter: the averaged
// estimates, one row a parameter, and the sums of weights, one row a term. Their columns are
// listed here once, for every format and for the help.
class AveragingTables {
public:
    // `criterion` names the weights: "AIC", "AICc", or the label of the values ranked. The
    // heading says the level and the formula of the standard errors.
    static SummaryTable averages(std::span<const AveragedEstimate> averages,
                                 const AveragingOptions& options, std::string_view criterion);
    // With a note under it when the terms are held by different numbers of models.
    static SummaryTable importance(const VariableImportance& importance,
                                   std::string_view criterion);

    static std::vector<SummaryTable::Column> averageColumns();
    static std::vector<SummaryTable::Column> importanceColumns();
    // The tables' names, their keys in the JSON object that holds both.
    static constexpr std::string_view kAveragesName = "averages";
    static constexpr std::string_view kImportanceName = "importance";

    // The level as a percentage, as short as it reads back: 0.95 is "95", 0.999 "99.9".
    static std::string percent(double level);
};

} // namespace ostrel
