// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReportCommand.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report carries its own CR LF line ends; text mode would double the CR. Standard input
    // is read as files are, byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ostrel::ReportCommand::run(args, std::cin, std::cout, std::cerr);
}
