// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerAllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ostrel::test {
namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> refused{0};
// Set on the thread that arms the failure, whose own allocations go through.
thread_local bool armingThread = false;

} // namespace

WorkerAllocationFailure::WorkerAllocationFailure() {
    armingThread = true;
    refused = 0;
    armed = true;
}

WorkerAllocationFailure::~WorkerAllocationFailure() {
    armed = false;
    armingThread = false;
}

std::size_t WorkerAllocationFailure::refusals() {
    return refused;
}

bool WorkerAllocationFailure::refuseHere() {
    if (!armed || armingThread)
        return false;
    ++refused;
    return true;
}

} // namespace ostrel::test

// The replacements every form of new and delete falls back on.
void* operator new(std::size_t size) {
    if (ostrel::test::WorkerAllocationFailure::refuseHere())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
