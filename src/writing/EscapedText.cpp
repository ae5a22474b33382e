// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/EscapedText.h"

namespace ostrel {
namespace {

const EscapedText::Replacement* replacementAt(std::string_view rest,
                                              std::span<const EscapedText::Replacement> table) {
    for (const EscapedText::Replacement& replacement : table)
        if (rest.starts_with(replacement.from))
            return &replacement;
    return nullptr;
}

} // namespace

void EscapedText::append(OutputBuffer& out, std::string_view text,
                         std::span<const Replacement> replacements) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        if (const Replacement* replacement = replacementAt(rest, replacements)) {
            out.append(replacement->to);
            pos += replacement->from.size();
        } else {
            const auto byte = static_cast<unsigned char>(text[pos]);
            out.append(byte < 0x20 ? ' ' : text[pos]);
            ++pos;
        }
    }
}

} // namespace ostrel
