// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::test {

// The report of examples/worked-example.txt as the golden file holds it: the exact bytes, line
// ends CR LF, with "<date>" and "<time>" standing in the date line. The build names the file in
// OSTREL_WORKED_EXAMPLE_REPORT.
inline std::string goldenReport() {
    std::ifstream in(OSTREL_WORKED_EXAMPLE_REPORT, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + OSTREL_WORKED_EXAMPLE_REPORT);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The five model rows of the golden report, without their line ends.
inline std::vector<std::string> workedExampleRows() {
    constexpr std::size_t firstRow = 6, rows = 5; // after date, file, blank, rule, heading, rule
    const std::string report = goldenReport();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(report.substr(start, end - start));
    if (lines.size() < firstRow + rows)
        throw std::runtime_error("the golden report holds no five model rows");
    return {lines.begin() + firstRow, lines.begin() + firstRow + rows};
}

inline void replaceFirst(std::string& text, const std::string& placeholder,
                         const std::string& value) {
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos)
        throw std::runtime_error("the golden report has no " + placeholder);
    text.replace(at, placeholder.size(), value);
}

// The worked example's report as it reads when stamped with that date and time.
inline std::string workedExampleReport(const std::string& date, const std::string& time) {
    std::string report = goldenReport();
    replaceFirst(report, "<date>", date);
    replaceFirst(report, "<time>", time);
    return report;
}

// The worked example's report stamped like `report`, whose first line is a date line
// ("Date: " date, two blanks, time) made at a moment the test does not know. A first line of
// any other form stays the placeholder, so that the comparison fails there.
inline std::string workedExampleReportDatedAs(const std::string& report) {
    const std::string prefix = "Date: ";
    const std::size_t end = report.find("\r\n");
    const std::size_t gap = report.find("  ", prefix.size());
    if (report.rfind(prefix, 0) != 0 || end == std::string::npos || gap >= end ||
        gap == prefix.size() || gap + 2 == end)
        return goldenReport();
    return workedExampleReport(report.substr(prefix.size(), gap - prefix.size()),
                               report.substr(gap + 2, end - gap - 2));
}

} // namespace ostrel::test
