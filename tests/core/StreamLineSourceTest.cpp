// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/StreamLineSource.h"

#include "CaseName.h"
#include "ScratchFolder.h"
#include "files/FileRange.h"
#include "files/SharedFile.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// Collects every line a StreamLineSource yields from an in-memory string, stopping at the first
// status other than Line. End, TooLong and Failed therefore all just end the list, so tests that
// need the status call nextLine themselves. The limit defaults to 1024 * 1024 bytes and is passed
// as the source's largest line.
std::vector<std::string> allLines(const std::string& bytes, std::size_t limit = 1024 * 1024) {
    std::istringstream stream(bytes);
    StreamLineSource source(stream, limit);
    std::vector<std::string> lines;
    std::string line;
    while (source.nextLine(line) == LineSource::Status::Line)
        lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

// CR LF, a bare LF, a missing final line end and a trailing lone CR all give the same two lines,
// with no line-end bytes left in them.
TEST(StreamLineSource, LineEndsReadAlike) {
    const Lines expected{"A1\t204", "A2\t202"};
    EXPECT_EQ(allLines("A1\t204\r\nA2\t202\r\n"), expected);
    EXPECT_EQ(allLines("A1\t204\nA2\t202\n"), expected);
    EXPECT_EQ(allLines("A1\t204\nA2\t202"), expected);
    EXPECT_EQ(allLines("A1\t204\r\nA2\t202\r"), expected);
}

TEST(StreamLineSource, KeepsEmptyLinesAndDropsOnlyALeadingByteOrderMark) {
    EXPECT_EQ(allLines("\xEF\xBB\xBF"
                       "A1\t204\n\nB\n"),
              (Lines{"A1\t204", "", "B"}));
    // A mark after the first line is ordinary data and stays at the front of that line.
    EXPECT_EQ(allLines("A\n\xEF\xBB\xBF"
                       "B\n"),
              (Lines{"A", "\xEF\xBB\xBF"
                          "B"}));
    // A stream holding only the mark gives no lines at all, just as an empty stream does.
    EXPECT_EQ(allLines("\xEF\xBB\xBF"), Lines{});
    EXPECT_EQ(allLines(""), Lines{});
    // Two of the mark's three bytes are no mark, so they come back unchanged as a line of their
    // own.
    EXPECT_EQ(allLines("\xEF\xBB"), Lines{"\xEF\xBB"});
}

// One row of the FileRange table: the file's bytes, the half-open byte range [begin, end) handed
// to FileRange, the lines expected from it, and whether the range should report that it ended
// short.
struct PartCase {
    const char* label;
    std::string bytes;
    std::uint64_t begin;
    std::uint64_t end;
    Lines lines;
    bool endedShort = false;
    std::optional<std::uintmax_t> cutTo{}; // the file cut to this size once it is open
};

// ScratchFolder supplies write, which puts each case's bytes in a file and returns its path.
class FileRangeTest : public test::ScratchFolder, public testing::WithParamInterface<PartCase> {};

// A part of a file read from the one open file: the lines within its bytes, a byte-order mark
// dropped only at the file's start, and a part that the file ends before told as ended short.
TEST_P(FileRangeTest, ReadsOnlyItsBytes) {
    const PartCase& c = GetParam();
    const std::filesystem::path path = write("part.txt", c.bytes);
    SharedFile file;
    ASSERT_TRUE(file.open(path));
    // The cut comes after open, so the range reads from a file that is shorter than it was when it
    // was opened.
    if (c.cutTo)
        std::filesystem::resize_file(path, *c.cutTo);
    FileRange range(file, c.begin, c.end);
    std::istream stream(&range);
    // The last argument is true only for a part starting at byte 0, so only there is a leading
    // mark dropped; a part starting further in keeps those bytes as data.
    StreamLineSource source(stream, StreamLineSource::kDefaultMaxLineBytes, c.begin == 0);
    Lines lines;
    std::string line;
    while (source.nextLine(line) == LineSource::Status::Line)
        lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    // Once the lines are used up, a further call still gives End rather than TooLong or Failed.
    EXPECT_EQ(source.nextLine(line), LineSource::Status::End);
    EXPECT_EQ(range.endedShort(), c.endedShort);
}

constexpr std::uint64_t kToTheEnd = FileRange::kToTheEnd;

// Worked ranges: 0..4 covers exactly "a\t1\n", and 0..3 stops before the LF yet still gives
// "a\t1". The mark case spans 3 mark bytes plus "a\n", 5 in all. "Past the end" asks for bytes
// 2..10 of a 4-byte file, so it ends short. The 8-byte file cut to 4 leaves "a\t1\n": with end 8
// that is short, but with kToTheEnd no end was promised, so it is not.
INSTANTIATE_TEST_SUITE_P(
    Parts, FileRangeTest,
    testing::Values(
        PartCase{"ends after a line end", "a\t1\nb\t2\n", 0, 4, {"a\t1"}},
        PartCase{"ends after a CR LF", "a\t1\r\nb\t2\n", 0, 5, {"a\t1"}},
        PartCase{"ends before a line end", "a\t1\nb\t2\n", 0, 3, {"a\t1"}},
        PartCase{"empty", "a\t1\nb\t2\n", 0, 0, {}},
        PartCase{"byte order mark at the start",
                 "\xEF\xBB\xBF"
                 "a\n",
                 0,
                 5,
                 {"a"}},
        PartCase{"byte order mark inside the file",
                 "x\n\xEF\xBB\xBF"
                 "a\n",
                 2,
                 kToTheEnd,
                 {"\xEF\xBB\xBF"
                  "a"}},
        PartCase{"to the end", "a\nb\nc", 2, kToTheEnd, {"b", "c"}},
        PartCase{"past the end", "a\nb\n", 2, 10, {"b"}, true},
        PartCase{"cut once open", "a\t1\nb\t2\n", 0, 8, {"a\t1"}, true, 4},
        PartCase{"to the end, cut once open", "a\t1\nb\t2\n", 0, kToTheEnd, {"a\t1"}, false, 4}),
    test::byLabel);

// End is sticky: after the last line every later call returns End again.
TEST(StreamLineSource, EndRepeatsOnceTheFileIsExhausted) {
    std::istringstream stream("only\n");
    StreamLineSource source(stream);
    std::string line;
    EXPECT_EQ(source.nextLine(line), LineSource::Status::Line);
    EXPECT_EQ(source.nextLine(line), LineSource::Status::End);
    EXPECT_EQ(source.nextLine(line), LineSource::Status::End);
}

// The limit counts a line's bytes without its terminator: 100 bytes plus CR LF pass at limit 100.
// At 101 bytes the line is refused, whether it has a line end or not.
TEST(StreamLineSource, RefusesALineOverTheLimitWithoutReadingOn) {
    const std::string limitLine(100, 'x');
    EXPECT_EQ(allLines(limitLine + "\r\nnext\n", 100), (Lines{limitLine, "next"}));

    std::istringstream tooLong(std::string(101, 'x') + "\n");
    StreamLineSource source(tooLong, 100);
    std::string line;
    EXPECT_EQ(source.nextLine(line), LineSource::Status::TooLong);

    std::istringstream noEnd(std::string(101, 'x'));
    StreamLineSource unterminated(noEnd, 100);
    EXPECT_EQ(unterminated.nextLine(line), LineSource::Status::TooLong);
}

// The stream is 3 MiB with no line end. A read position below 2 MiB + 64 KiB + 1 allows for
// buffering past the limit, but fails if the whole stream was consumed.
TEST(StreamLineSource, AMegabyteLineWithNoEndIsRefusedAtTheDefaultLimit) {
    std::istringstream stream(std::string(3 * 1024 * 1024, 'a'));
    StreamLineSource source(stream);
    std::string line;
    EXPECT_EQ(source.nextLine(line), LineSource::Status::TooLong);
    // The refusal comes after about a megabyte, not after the whole stream.
    EXPECT_LT(stream.tellg(), std::streampos(2 * 1024 * 1024 + 64 * 1024 + 1));
}

// Both lines are far longer than one read chunk, so each must be joined across several reads; the
// second also ends in CR LF.
TEST(StreamLineSource, LongLinesAcrossReadChunksStayWhole) {
    const std::string first(200'000, 'a');
    const std::string second(70'000, 'b');
    EXPECT_EQ(allLines(first + "\n" + second + "\r\n"), (Lines{first, second}));
}

// A stream whose buffer fails part-way, as a disk error would.
class FailingBuffer : public std::streambuf {
protected:
    // The first call serves the 7 bytes "A1\t204\n" as the get area, and every later call throws.
    // The source must report that thrown error as Failed rather than End.
    int_type underflow() override {
        if (served_)
            throw std::ios_base::failure("device error");
        served_ = true;
        setg(data_, data_, data_ + 7);
        return traits_type::to_int_type(data_[0]);
    }

private:
    // Eight bytes, because the literal carries its terminating NUL; setg exposes only the first
    // seven.
    char data_[8] = "A1\t204\n";
    bool served_ = false;
};

TEST(StreamLineSource, AnInputErrorIsReportedAsFailure) {
    FailingBuffer buffer;
    std::istream stream(&buffer);
    StreamLineSource source(stream);
    std::string line;
    LineSource::Status status;
    // The one good line is consumed here; the status that ends the loop is what gets checked.
    while ((status = source.nextLine(line)) == LineSource::Status::Line) {
    }
    EXPECT_EQ(status, LineSource::Status::Failed);
}

// A pipe whose writer stays open: each read hands over one piece as it was written, and a read
// past the last piece would wait for ever, so here it counts as a failure of the test.
class TricklingBuffer : public std::streambuf {
public:
    // Each underflow hands out one piece whole, mimicking one read from the pipe.
    explicit TricklingBuffer(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

    bool askedForMore() const { return askedForMore_; }

protected:
    // When every piece has been handed out, the call records askedForMore_ and returns eof. A real
    // pipe would block here instead, so askedForMore() being true means the source read further
    // than the lines it returned needed.
    int_type underflow() override {
        if (next_ == pieces_.size()) {
            askedForMore_ = true;
            return traits_type::eof();
        }
        // The get area points into pieces_, which stays unchanged after construction, so the
        // pointers remain valid.
        std::string& piece = pieces_[next_++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece[0]);
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    bool askedForMore_ = false;
};

struct TrickleCase {
    const char* label;
    std::vector<std::string> pieces;
    Lines lines; // asked for and handed out before any further read
};

class TrickleTest : public testing::TestWithParam<TrickleCase> {};

// Each expected line must come back before any underflow past the last piece; a source that reads
// ahead to fill its buffer would set askedForMore.
TEST_P(TrickleTest, LinesComeAsSoonAsTheyHaveArrived) {
    TricklingBuffer buffer(GetParam().pieces);
    std::istream stream(&buffer);
    StreamLineSource source(stream);
    std::string line;
    for (const std::string& expected : GetParam().lines) {
        ASSERT_EQ(source.nextLine(line), LineSource::Status::Line);
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(buffer.askedForMore());
}

// In LineSplitAcrossPieces the CR and its LF arrive in different pieces, and the next piece is
// already there to be looked at. ByteOrderMarkInPieces splits the mark across two pieces, and it
// must still be dropped.
INSTANTIATE_TEST_SUITE_P(
    Pipes, TrickleTest,
    testing::Values(TrickleCase{"OnePieceTwoLines", {"A\t1\nB\t2\n"}, {"A\t1", "B\t2"}},
                    TrickleCase{"OneLinePerPiece", {"A\t1\n", "B\t2\n"}, {"A\t1", "B\t2"}},
                    TrickleCase{
                        "LineSplitAcrossPieces", {"A\t", "1\r", "\nB\t2\n"}, {"A\t1", "B\t2"}},
                    TrickleCase{"ByteOrderMarkInPieces", {"\xEF", "\xBB\xBF", "A\t1\n"}, {"A\t1"}},
                    TrickleCase{"ShortFirstLine", {"A\n"}, {"A"}}),
    [](const testing::TestParamInfo<TrickleCase>& info) { return info.param.label; });

} // namespace
} // namespace ostrel
