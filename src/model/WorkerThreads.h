// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace ostrel {

// The threads that the long tasks of the core share their work out on: reading a large file,
// the weights, the ranking and the writing of many rows. Whatever work on another thread
// throws, memory running out say, reaches the caller once every thread has ended, never
// std::terminate.
class WorkerThreads {
public:
    // How many threads a task may use, the calling one included: the machine's, or as fixed.
    static std::size_t available();
    // Fixes available() at `count`, at least 1, or gives it back to the machine with none. With
    // 1, every task takes its one-thread path: tests compare that with the others.
    static void fix(std::optional<std::size_t> count);

    // Runs `here` on the calling thread and `there` on another at the same time, or one after
    // the other on the calling thread when one thread is available or no second can be had.
    // The first exception of either is rethrown once both have ended.
    template <typename Here, typename There> static void runTwo(Here&& here, There&& there) {
        if (available() < 2) {
            here();
            there();
            return;
        }
        std::exception_ptr thereFailure;
        std::thread other;
        try {
            other = std::thread([&] {
                try {
                    there();
                } catch (...) {
                    thereFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had, under a tight memory limit say.
            here();
            there();
            return;
        }
        std::exception_ptr hereFailure;
        try {
            here();
        } catch (...) {
            hereFailure = std::current_exception();
        }
        // Nothing escapes `here` above, so the thread is always joined.
        other.join();
        if (hereFailure)
            std::rethrow_exception(hereFailure);
        if (thereFailure)
            std::rethrow_exception(thereFailure);
    }
};

} // namespace ostrel
