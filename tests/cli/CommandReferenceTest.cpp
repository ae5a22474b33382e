// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandReference.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ostrel {
namespace {

const std::string kOptionsLine(CommandReference::kOptionsMark);
const std::string kColumnsLine(CommandReference::kColumnsMark);
const std::string kExamplesLine(CommandReference::kExamplesMark);

// Each mark is a line of the page's source, replaced once; a page that lacks one, holds one
// twice or has it inside a line is refused rather than written without that part.
TEST(CommandReference, ManualPageFillsEachMarkOnce) {
    const std::string filled = ".SH OPTIONS\n" + CommandReference::manualOptions() +
                               ".SS Columns\n" + CommandReference::manualColumns() +
                               ".SH EXAMPLES\n" + CommandReference::manualExamples() + ".SH END\n";
    EXPECT_EQ(CommandReference::manualPage(".SH OPTIONS\n" + kOptionsLine + "\n.SS Columns\n" +
                                           kColumnsLine + "\n.SH EXAMPLES\n" + kExamplesLine +
                                           "\n.SH END\n"),
              filled);

    const std::vector<std::string> refused = {
        ".SH A\n" + kOptionsLine + "\n" + kColumnsLine + "\n.SH B\n",
        ".SH A\n" + kOptionsLine + "\n" + kColumnsLine + "\n" + kExamplesLine + "\n" +
            kOptionsLine + "\n",
        ".SH A\n" + kOptionsLine + " and more\n" + kColumnsLine + "\n" + kExamplesLine + "\n",
        ".SH A\n" + kOptionsLine + "\n" + kColumnsLine + "\n" + kExamplesLine,
    };
    for (const std::string& source : refused)
        EXPECT_EQ(CommandReference::manualPage(source), std::nullopt) << source;
}

// The parts are ASCII roff: a dash is a minus sign, which readers can paste into a shell, a
// character beyond ASCII is named by its code point, and no line of text starts as a request.
TEST(CommandReference, ManualPartsAreRoffThatKeepsEveryCharacter) {
    const std::vector<std::string> requests = {".TP", ".PP", ".B ", ".nf", ".fi", ".ta ", ".DT"};
    const struct {
        const char* part;
        std::string text;
    } parts[] = {
        {"options", CommandReference::manualOptions()},
        {"columns", CommandReference::manualColumns()},
        {"examples", CommandReference::manualExamples()},
    };
    for (const auto& [part, text] : parts) {
        ASSERT_FALSE(text.empty()) << part;
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_LT(static_cast<unsigned char>(text[i]), 0x80) << part << " at " << i;
            if (text[i] == '-') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\\') << part << " at " << i;
            }
        }
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             start = end + 1, end = text.find('\n', start)) {
            const std::string line = text.substr(start, end - start);
            if (line.starts_with('.') || line.starts_with('\'')) {
                EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                                        [&](const std::string& r) { return line.starts_with(r); }))
                    << part << ": " << line;
            }
        }
    }
    // --criterion's details name the difference column with the Greek capital delta.
    EXPECT_NE(CommandReference::manualOptions().find("\\[u2206]AICc"), std::string::npos);
}

} // namespace
} // namespace ostrel
