// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackdropCanvas.h"

#include <QPainter>

namespace ostrel {

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void BackdropCanvas::setBackdrop(const QPixmap& picture) {
    backdrop_ = picture;
    update();
}

void BackdropCanvas::paintEvent(QPaintEvent*) {
    if (backdrop_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_);
}

} // namespace ostrel
