// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace ostrel {

// Lines of a model-set file, one at a time, without their line ends.
class LineSource {
public:
    enum class Status { Line, End, TooLong, Failed };

    virtual ~LineSource() = default;

    // Puts the next line into `line` and returns Line, or tells why there is none.
    virtual Status nextLine(std::string& line) = 0;
};

} // namespace ostrel
