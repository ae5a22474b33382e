// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CheckedLineSource.h"
#include "ModelSet.h"
#include "ReadError.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrel::fuzz {

// Properties that every result of the reader, the statistics, the report and the table exports
// must have, whatever the input; each check traps when one does not hold.
class ModelSetChecks {
public:
    // `count` is the number of models asked for, none when every line was read.
    static void read(const ModelSet& set, const std::optional<ReadError>& error,
                     const CheckedLineSource& source, std::optional<std::size_t> count);
    static void statistics(const ModelSet& set, bool computed);
    static void report(const ModelSet& set, std::string_view report);
    static void tsv(const ModelSet& set, std::string_view tsv);
    static void json(const ModelSet& set, std::string_view json);
};

} // namespace ostrel::fuzz
