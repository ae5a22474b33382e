// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SystemFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>

namespace ostrel {

// The window layouts were drawn on a platform where one point was one pixel, so their sizes are
// taken as pixel sizes. Taken as points (16 px for 12 at 96 dpi) they would wrap every
// 50-character rule of the report: in DejaVu Sans, the usual Linux UI font, the rule measures
// 670 px against the results area's 576 px of room, and 502 px at 12 px. The family stays the
// platform's own, so the windows look native; only the reading of the sizes changes.
QFont systemFont(int size, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    QFont fitted = font;
    for (int size = QFontInfo(font).pixelSize();
         size > 1 && QFontMetrics(fitted).horizontalAdvance(text) > width; --size)
        fitted.setPixelSize(size - 1);
    return fitted;
}

// Qt draws a line edit's text 2 px in from either side and keeps 1 px for the text cursor.
int textRoom(const QLineEdit& field) {
    const QMargins margins = field.textMargins();
    return field.contentsRect().width() - margins.left() - margins.right() - 2 * 2 - 1;
}

} // namespace ostrel
