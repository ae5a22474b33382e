// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/WorkerThreads.h"

#include <cstddef>

namespace ostrel::test {

// Fixes how many threads the core's tasks use for as long as it lives, whatever the machine has.
class FixedThreads {
public:
    explicit FixedThreads(std::size_t count) { WorkerThreads::fix(count); }
    ~FixedThreads() { WorkerThreads::fix(std::nullopt); }
    FixedThreads(const FixedThreads&) = delete;
    FixedThreads& operator=(const FixedThreads&) = delete;
};

} // namespace ostrel::test
