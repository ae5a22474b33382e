// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/OrderedRowWriter.h"

#include "CaseName.h"
#include "FixedThreads.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ostrel {
namespace {

constexpr std::size_t kBatch = OrderedRowWriter::kBatchRows;

void appendNumberedRows(OutputBuffer& text, std::size_t first, std::size_t last) {
    for (std::size_t row = first; row < last; ++row) {
        text.append("row ");
        text.appendWhole(row);
        text.append('\n');
    }
}

std::string numberedRows(std::size_t count) {
    std::string text;
    for (std::size_t row = 0; row < count; ++row)
        text += "row " + std::to_string(row) + "\n";
    return text;
}

class RowCountTest : public testing::TestWithParam<std::size_t> {};

// However the rows fall into batches and threads, they arrive whole and in order.
TEST_P(RowCountTest, RowsArriveInOrder) {
    std::ostringstream out;
    OrderedRowWriter(GetParam(), appendNumberedRows).write(out);
    EXPECT_EQ(out.str(), numberedRows(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    ThreadedCounts, RowCountTest,
    testing::Values(0, 1, kBatch - 1, kBatch, kBatch + 1, 2 * kBatch, 7 * kBatch + 3),
    test::namedBy([](std::size_t rows) { return "Rows" + std::to_string(rows); }));

// A stream that takes `room` bytes, then fails as a full disk does.
class FullBuffer : public std::streambuf {
public:
    explicit FullBuffer(std::size_t room) : room_(room) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const auto taken = std::min<std::streamsize>(count, static_cast<std::streamsize>(room_));
        room_ -= static_cast<std::size_t>(taken);
        return taken;
    }
    int_type overflow(int_type c) override {
        return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::size_t room_;
};

TEST(ThreadedOrderedRowWriter, StopsSoonAfterTheStreamFails) {
    constexpr std::size_t kRows = 100 * kBatch;
    FullBuffer full(1000);
    std::ostream out(&full);
    std::atomic<std::size_t> made{0};
    OrderedRowWriter(kRows, [&](OutputBuffer& text, std::size_t first, std::size_t last) {
        appendNumberedRows(text, first, last);
        made += last - first;
    }).write(out);
    EXPECT_TRUE(out.fail());
    // The first batch fails; a few more may be in the making by then, not the other ninety.
    EXPECT_LT(made.load(), 10 * kBatch);
}

TEST(ThreadedOrderedRowWriter, AnErrorInABatchReachesTheCaller) {
    std::ostringstream out;
    const auto failing = [](OutputBuffer& text, std::size_t first, std::size_t last) {
        if (first >= 3 * kBatch)
            throw std::runtime_error("no memory for the batch");
        appendNumberedRows(text, first, last);
    };
    OrderedRowWriter writer(20 * kBatch, failing);
    EXPECT_THROW(writer.write(out), std::runtime_error);
}

// Rows of 300 bytes: a batch is more text than a worker's buffer holds, and goes out in parts.
void appendLongRows(OutputBuffer& text, std::size_t first, std::size_t last) {
    for (std::size_t row = first; row < last; ++row) {
        text.appendWhole(row);
        text.append(299, row % 2 == 0 ? 'a' : 'b');
        text.append('\n');
    }
}

// Rows of 300 bytes but for one of 600 KiB in every 2000: more than a worker's buffer keeps room
// for between two looks at its size.
void appendRowsWithHugeOnes(OutputBuffer& text, std::size_t first, std::size_t last) {
    for (std::size_t row = first; row < last; ++row) {
        if (row % 2000 == 1999) {
            text.appendWhole(row);
            text.append(600 * 1024, 'h');
            text.append('\n');
        } else {
            appendLongRows(text, row, row + 1);
        }
    }
}

struct LargeRowsCase {
    const char* name;
    OrderedRowWriter::AppendRows appendRows;
    std::size_t rows;
};

class LargeRowsTest : public testing::TestWithParam<LargeRowsCase> {};

TEST_P(LargeRowsTest, ArriveWholeAndInOrder) {
    const test::FixedThreads fourThreads(4);
    std::ostringstream out;
    OrderedRowWriter(GetParam().rows, GetParam().appendRows).write(out);
    OutputBuffer expected;
    GetParam().appendRows(expected, 0, GetParam().rows);
    EXPECT_TRUE(out.str() == expected.text());
}

INSTANTIATE_TEST_SUITE_P(
    ThreadedSizes, LargeRowsTest,
    testing::Values(LargeRowsCase{"BatchesLargerThanTheBuffers", appendLongRows, 9 * kBatch + 5},
                    LargeRowsCase{"RowsLargerThanAPartsRoom", appendRowsWithHugeOnes,
                                  3 * kBatch + 7}),
    [](const testing::TestParamInfo<LargeRowsCase>& info) { return std::string(info.param.name); });

TEST(ThreadedOrderedRowWriter, StopsWhenTheStreamFailsInTheMiddleOfABatch) {
    FullBuffer full(100000);
    std::ostream out(&full);
    OrderedRowWriter(40 * kBatch, appendLongRows).write(out);
    EXPECT_TRUE(out.fail());
}

// A writer dropped unused, as when the document's other parts fail, ends its threads.
TEST(ThreadedOrderedRowWriter, ADroppedWriterStopsItsWorkers) {
    std::atomic<std::size_t> made{0};
    {
        OrderedRowWriter writer(40 * kBatch,
                                [&](OutputBuffer& text, std::size_t first, std::size_t last) {
                                    appendLongRows(text, first, last);
                                    made += last - first;
                                });
    }
    EXPECT_LT(made.load(), 40 * kBatch);
}

// How a writing ends early: the stream fails in the middle of a batch, or the writer is dropped
// unused while its workers are at their first batches.
enum class Stop { StreamFails, WriterDropped };

class StopTest : public testing::TestWithParam<Stop> {};

// A worker that is stopped returns from between two calls that make rows, never from inside one.
TEST_P(StopTest, NothingUnwindsThroughTheRows) {
    const test::FixedThreads fourThreads(4);
    std::atomic<std::size_t> unwound{0};
    std::atomic<std::size_t> made{0};
    const auto append = [&](OutputBuffer& text, std::size_t first, std::size_t last) {
        try {
            appendLongRows(text, first, last);
        } catch (...) {
            ++unwound;
            throw;
        }
        made += last - first;
    };
    {
        OrderedRowWriter writer(40 * kBatch, append);
        if (GetParam() == Stop::StreamFails) {
            FullBuffer full(100000);
            std::ostream out(&full);
            writer.write(out);
            EXPECT_TRUE(out.fail());
        }
    }
    EXPECT_EQ(unwound.load(), 0u);
    EXPECT_LT(made.load(), 40 * kBatch);
}

INSTANTIATE_TEST_SUITE_P(ThreadedStops, StopTest,
                         testing::Values(Stop::StreamFails, Stop::WriterDropped),
                         [](const testing::TestParamInfo<Stop>& info) {
                             return info.param == Stop::StreamFails ? "StreamFails"
                                                                    : "WriterDropped";
                         });

} // namespace
} // namespace ostrel
