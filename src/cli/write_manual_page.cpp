// SPDX-License-Identifier: GPL-3.0-or-later
// Writes ostrel-report's manual page at build time: the page's source with its OPTIONS and
// columns filled from the tables that --help lists, so the two never differ.
//   write_manual_page SOURCE PAGE
#include "cli/CommandReference.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: write_manual_page SOURCE PAGE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "write_manual_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto page = ostrel::CommandReference::manualPage(source);
    if (!page) {
        std::cerr << "write_manual_page: " << argv[1] << " must hold each of these lines once:\n"
                  << ostrel::CommandReference::kOptionsMark << "\n"
                  << ostrel::CommandReference::kColumnsMark << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << *page;
    out.close();
    if (!out) {
        std::cerr << "write_manual_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
