// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/TextWidth.h"

#include "text/Utf8Text.h"

#include <array>

namespace ostrel {
namespace {

// Advances of DejaVu Sans Book from the blank to the tilde, in thousandths of an em, rounded up.
constexpr std::array<int, 95> kAsciiAdvance{
    318, 401, 460, 838, 637, 951, 780, 275, 391, 391, 500, 838, 318, 361,  318, 337, 637, 637, 637,
    637, 637, 637, 637, 637, 637, 637, 337, 337, 838, 838, 838, 531, 1000, 685, 687, 699, 771, 632,
    576, 775, 752, 295, 295, 656, 558, 863, 749, 788, 604, 788, 695, 635,  611, 732, 685, 989, 686,
    611, 686, 391, 337, 391, 838, 500, 500, 613, 635, 550, 635, 616, 353,  635, 634, 278, 278, 580,
    278, 975, 634, 612, 635, 635, 412, 521, 393, 634, 592, 818, 592, 592,  525, 637, 337, 637, 838,
};
constexpr int kOtherAdvance = 1000;
// DejaVu Sans Bold is at most 27 % wider than Book, character for character ("I" and "J").
constexpr double kBoldWidening = 1.27;

} // namespace

double TextWidth::of(std::string_view text, double size) {
    int thousandths = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Text::CodePoint point = Utf8Text::codePointAt(text, pos);
        const bool printableAscii = point.value >= U' ' && point.value <= U'~';
        thousandths += printableAscii ? kAsciiAdvance[point.value - U' '] : kOtherAdvance;
        pos += point.bytes;
    }
    return thousandths * size / 1000.0;
}

double TextWidth::ofBold(std::string_view text, double size) {
    return of(text, size) * kBoldWidening;
}

} // namespace ostrel
