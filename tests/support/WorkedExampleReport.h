// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace ostrel::test {

// A report cell: its text followed by that many blanks.
inline std::string cell(const std::string& text, std::size_t blanks) {
    return text + std::string(blanks, ' ');
}

// The report's column header, the same for every file.
inline std::string reportHeader() {
    return cell("Model", 15) + cell(" AIC", 16) + cell("\u2206AIC", 16) + cell("weight", 14) +
           cell("ER", 18);
}

// The model rows of the report of examples/worked-example.txt, with their exact padding.
inline std::vector<std::string> workedExampleRows() {
    return {
        cell("A1", 16) + cell("+204.0", 13) + cell("2.0", 19) + cell("0.2242", 11) +
            cell("2.72", 16),
        cell("A2", 16) + cell("+202.0", 13) + cell("0.0", 19) + cell("0.6094", 11) +
            cell("1.0", 17),
        cell("B1", 16) + cell("+206.0", 13) + cell("4.0", 19) + cell("0.0825", 11) +
            cell("7.39", 16),
        cell("B2", 16) + cell("+206.0", 13) + cell("4.0", 19) + cell("0.0825", 11) +
            cell("7.39", 16),
        cell("C1", 16) + cell("+214.0", 13) + cell("12.0", 17) + cell("0.0015", 11) +
            cell("403.43", 14),
    };
}

} // namespace ostrel::test
