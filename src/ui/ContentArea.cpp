// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ContentArea.h"

namespace ostrel {

// Keeps the content size that sizeHint returns; fillWith swaps the platform's window colour for
// its own and turns on background filling.
ContentArea::ContentArea(QSize contentSize, QWidget* parent)
    : QWidget(parent), contentSize_(contentSize) {}

void ContentArea::fillWith(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

} // namespace ostrel
