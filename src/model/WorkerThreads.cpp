// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WorkerThreads.h"

#include <algorithm>
#include <atomic>

namespace ostrel {
namespace {

// 0 while the machine decides.
std::atomic<std::size_t> fixedCount{0};

} // namespace

std::size_t WorkerThreads::available() {
    if (const std::size_t fixed = fixedCount.load(std::memory_order_relaxed); fixed != 0)
        return fixed;
    // 0 when the machine does not tell: one thread then.
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

void WorkerThreads::fix(std::optional<std::size_t> count) {
    fixedCount.store(count ? std::max<std::size_t>(1, *count) : 0, std::memory_order_relaxed);
}

} // namespace ostrel
