// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WorkerThreads.h"

#include "CaseName.h"
#include "FixedThreads.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

TEST(ThreadedWorkerThreads, AFixedCountHoldsUntilGivenBack) {
    {
        const test::FixedThreads fixed(3);
        EXPECT_EQ(WorkerThreads::available(), 3u);
        WorkerThreads::fix(0);
        EXPECT_EQ(WorkerThreads::available(), 1u);
    }
    EXPECT_EQ(WorkerThreads::available(),
              std::max<std::size_t>(1, std::thread::hardware_concurrency()));
}

TEST(ThreadedWorkerThreads, TwoThreadsRunTheSecondPieceElsewhere) {
    const test::FixedThreads fixed(2);
    std::thread::id here;
    std::thread::id there;
    WorkerThreads::runTwo([&] { here = std::this_thread::get_id(); },
                          [&] { there = std::this_thread::get_id(); });
    EXPECT_EQ(here, std::this_thread::get_id());
    EXPECT_NE(there, std::this_thread::get_id());
    EXPECT_NE(there, std::thread::id());
}

TEST(ThreadedWorkerThreads, OneThreadRunsBothPiecesHereInOrder) {
    const test::FixedThreads fixed(1);
    std::vector<std::pair<int, std::thread::id>> ran;
    WorkerThreads::runTwo([&] { ran.emplace_back(1, std::this_thread::get_id()); },
                          [&] { ran.emplace_back(2, std::this_thread::get_id()); });
    const std::thread::id caller = std::this_thread::get_id();
    EXPECT_EQ(ran, (std::vector<std::pair<int, std::thread::id>>{{1, caller}, {2, caller}}));
}

struct FailureCase {
    const char* label;
    bool hereThrows;
    bool thereThrows;
    std::size_t threads;
};

class WorkerThreadsFailureTest : public testing::TestWithParam<FailureCase> {};

// What either piece throws reaches the caller, after both have run to their end; the piece on
// the calling thread wins when both throw.
TEST_P(WorkerThreadsFailureTest, ReachesTheCallerAfterBothHaveEnded) {
    const FailureCase& c = GetParam();
    const test::FixedThreads fixed(c.threads);
    std::atomic<bool> hereEnded{false};
    std::atomic<bool> thereEnded{false};
    const auto runBoth = [&] {
        WorkerThreads::runTwo(
            [&] {
                hereEnded = true;
                if (c.hereThrows)
                    throw std::runtime_error("here");
            },
            [&] {
                thereEnded = true;
                if (c.thereThrows)
                    throw std::bad_alloc();
            });
    };
    if (c.hereThrows)
        EXPECT_THROW(runBoth(), std::runtime_error);
    else if (c.thereThrows)
        EXPECT_THROW(runBoth(), std::bad_alloc);
    else
        EXPECT_NO_THROW(runBoth());
    EXPECT_TRUE(hereEnded);
    // With one thread a failure here leaves the second piece unstarted; that is the same end.
    EXPECT_EQ(thereEnded.load(), c.threads > 1 || !c.hereThrows);
}

INSTANTIATE_TEST_SUITE_P(
    ThreadedPieces, WorkerThreadsFailureTest,
    testing::Values(FailureCase{"nothing fails", false, false, 2},
                    FailureCase{"the piece here fails", true, false, 2},
                    FailureCase{"the piece there runs out of memory", false, true, 2},
                    FailureCase{"both fail", true, true, 2},
                    FailureCase{"the piece here fails on one thread", true, false, 1},
                    FailureCase{"the second piece fails on one thread", false, true, 1}),
    test::byLabel);

} // namespace
} // namespace ostrel
