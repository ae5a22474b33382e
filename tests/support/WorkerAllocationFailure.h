// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace ostrel::test {

// While one lives, every operator new on any thread but the one that made it throws
// std::bad_alloc, as when memory runs out inside a worker thread. It replaces the program's
// operator new for this, so it belongs in a test program of its own.
class WorkerAllocationFailure {
public:
    WorkerAllocationFailure();
    ~WorkerAllocationFailure();
    WorkerAllocationFailure(const WorkerAllocationFailure&) = delete;
    WorkerAllocationFailure& operator=(const WorkerAllocationFailure&) = delete;

    // How many allocations have been refused so far.
    static std::size_t refusals();
    // Whether an allocation on the calling thread is to be refused now; counts it if so.
    static bool refuseHere();
};

} // namespace ostrel::test
