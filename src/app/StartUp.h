// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace ostrel {

class Ostrel;

// The parts of start-up that can fail before the program has a window to say so in.
class StartUp {
public:
    // The application object, given no command-line argument but the program's path, so Qt's
    // own options (-style, -stylesheet, -reverse, -platform, ...) change nothing. Without a
    // display, it says so on stderr and ends the process with status 1 instead of aborting.
    static std::unique_ptr<Ostrel> makeApplication(char* programPath);

    // Runs `program` and returns its exit status. An exception that escapes it is shown in a
    // message box and written to stderr, and the status is then 1.
    static int runGuarded(const std::function<int()>& program);
};

} // namespace ostrel
