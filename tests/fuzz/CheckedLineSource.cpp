// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedLineSource.h"

#include "FuzzCheck.h"

namespace ostrel::fuzz {

CheckedLineSource::CheckedLineSource(LineSource& source, std::string_view bytes,
                                     std::size_t maxLineBytes)
    : source_(source), expected_(cutLines(bytes, maxLineBytes)) {}

std::vector<CheckedLineSource::Expected> CheckedLineSource::cutLines(std::string_view bytes,
                                                                     std::size_t maxLineBytes) {
    std::vector<Expected> expected;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > maxLineBytes) {
            expected.push_back({Status::TooLong, {}});
            return expected;
        }
        expected.push_back({Status::Line, std::string(line)});
    }
    expected.push_back({Status::End, {}});
    return expected;
}

LineSource::Status CheckedLineSource::nextLine(std::string& line) {
    require(calls_ < expected_.size(), "the reader asked for a line after the end or a refusal");
    const Expected& expected = expected_[calls_++];
    lastStatus_ = source_.nextLine(line);
    require(lastStatus_ == expected.status, "the line source gave the wrong status");
    if (lastStatus_ == Status::Line) {
        require(line == expected.line, "the line source cut a line wrongly");
        handedOut_.push_back(line);
    }
    return lastStatus_;
}

} // namespace ostrel::fuzz
