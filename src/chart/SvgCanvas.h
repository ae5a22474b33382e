// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "writing/OutputBuffer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// Writes SVG elements into a buffer: coordinates to one decimal, text as XML text. Each
// element's `more` holds further attributes, each with a blank before it.
class SvgCanvas {
public:
    explicit SvgCanvas(OutputBuffer& out) : out_(out) {}

    static std::string coordinate(double value);

    void rect(double x, double y, double width, double height, std::string_view fill,
              std::string_view more = {});
    void text(double x, double y, std::string_view content, std::string_view more = {});
    void line(double x1, double y1, double x2, double y2, std::string_view more);
    void circle(double x, double y, double radius, std::string_view fill);
    void polyline(const std::vector<std::pair<double, double>>& points, std::string_view more);
    // <name>content</name>, as <title> and <desc> are.
    void element(std::string_view name, std::string_view content);
    // Anything else, as it is.
    void raw(std::string_view markup) { out_.append(markup); }

private:
    void escaped(std::string_view text);

    OutputBuffer& out_;
};

} // namespace ostrel
