// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LineEnds.h"

namespace ostrel {

QString LineEnds::toParagraphs(const QString& crLfText) {
    QString text = crLfText;
    // Only CR LF pairs change; a lone CR or LF is left as it is, so text that already ends lines
    // in LF passes through unchanged.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString LineEnds::toParagraphs(const std::string& crLfUtf8Text) {
    return toParagraphs(QString::fromStdString(crLfUtf8Text));
}

} // namespace ostrel
