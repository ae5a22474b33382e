// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reading/LineSource.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::fuzz {

// Passes on the lines of another source and checks each against lines cut from the same bytes
// by a plain, independent rule: LF ends a line, one CR before it is dropped, a UTF-8 byte-order
// mark at the very start is dropped, a line longer than the limit is refused. Keeps what it
// handed out, for the checks on the reader's result.
class CheckedLineSource : public LineSource {
public:
    CheckedLineSource(LineSource& source, std::string_view bytes, std::size_t maxLineBytes);

    Status nextLine(std::string& line) override;

    // Every line handed out, in order, the number of lines asked for and the last answer.
    const std::vector<std::string>& lines() const { return handedOut_; }
    std::size_t calls() const { return calls_; }
    Status lastStatus() const { return lastStatus_; }

private:
    struct Expected {
        Status status;
        std::string line;
    };

    static std::vector<Expected> cutLines(std::string_view bytes, std::size_t maxLineBytes);

    LineSource& source_;
    std::vector<Expected> expected_;
    std::vector<std::string> handedOut_;
    std::size_t calls_ = 0;
    Status lastStatus_ = Status::Line;
};

} // namespace ostrel::fuzz
