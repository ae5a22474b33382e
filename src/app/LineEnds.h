// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace ostrel {

// The program's texts (reports, messages, the help text) end their lines in CR LF; Qt's text
// widgets want a bare LF, which they turn into paragraph breaks.
class LineEnds {
public:
    static QString toParagraphs(const QString& crLfText);
    static QString toParagraphs(const std::string& crLfUtf8Text);
};

} // namespace ostrel
