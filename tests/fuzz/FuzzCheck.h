// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

namespace ostrel::fuzz {

// Stops the run on a broken invariant; libFuzzer then saves the input that broke it.
inline void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "Invariant broken: %s\n", what);
    __builtin_trap();
}

} // namespace ostrel::fuzz
