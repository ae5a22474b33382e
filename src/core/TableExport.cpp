// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableExport.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

namespace ostrel {
namespace {

void appendShortest(std::string& text, double value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.append(buffer.data(), result.ptr);
}

std::string shortest(double value) {
    std::string text;
    appendShortest(text, value);
    return text;
}

void appendRatio(std::string& text, double ratio, std::string_view infinite) {
    if (std::isinf(ratio))
        text += infinite;
    else
        appendShortest(text, ratio);
}

std::string ratioText(double ratio, std::string_view infinite) {
    std::string text;
    appendRatio(text, ratio, infinite);
    return text;
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Names cannot hold tabs (they separate fields) but may hold other control characters.
void appendTsvField(std::string& text, std::string_view field) {
    for (char c : field)
        text += (c == '\r' || c == '\n') ? ' ' : c;
}

} // namespace

double TableExport::log10EvidenceRatio(double deltaAic) {
    return deltaAic / (2.0 * std::numbers::ln10);
}

void TableExport::writeTsv(std::ostream& out, const ModelSet& set) {
    // Rows go out in large blocks: a write per row would cost more than the numbers.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    std::string block = "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\n";
    block.reserve(kBlockBytes + 1024);
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = set.model(i);
        appendTsvField(block, m.name);
        for (double value : {m.aic, m.deltaAic, m.weight}) {
            block += '\t';
            appendShortest(block, value);
        }
        block += '\t';
        appendRatio(block, m.evidenceRatio, "inf");
        block += '\t';
        appendShortest(block, log10EvidenceRatio(m.deltaAic));
        block += '\n';
        if (block.size() >= kBlockBytes) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void TableExport::writeJson(std::ostream& out, const ModelSet& set) {
    out << "[";
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = set.model(i);
        out << (i == 0 ? "\n" : ",\n") << "  {\"model\": " << jsonString(m.name)
            << ", \"aic\": " << shortest(m.aic) << ", \"delta_aic\": " << shortest(m.deltaAic)
            << ", \"weight\": " << shortest(m.weight)
            << ", \"evidence_ratio\": " << ratioText(m.evidenceRatio, "null")
            << ", \"log10_evidence_ratio\": " << shortest(log10EvidenceRatio(m.deltaAic)) << "}";
    }
    out << "\n]\n";
}

} // namespace ostrel
