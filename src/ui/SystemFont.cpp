// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemFont.h"

#include <QFontDatabase>

namespace ostrel {

QFont systemFont(int points, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (points > 0)
        font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace ostrel
