// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RoundRectangle.h"

#include <QPainter>

namespace ostrel {

RoundRectangle::RoundRectangle(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundRectangle::setFillColor(const QColor& colour) {
    fillColor_ = colour;
    update();
}

void RoundRectangle::setBorder(const QColor& colour, int thickness) {
    borderColor_ = colour;
    borderThickness_ = thickness;
    update();
}

void RoundRectangle::setCorner(int width, int height) {
    cornerWidth_ = width;
    cornerHeight_ = height;
    update();
}

void RoundRectangle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(borderThickness_ > 0 ? QPen(borderColor_, borderThickness_) : QPen(Qt::NoPen));
    painter.setBrush(fillColor_);
    // Keep the whole border line inside the widget.
    const qreal inset = borderThickness_ / 2.0;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawRoundedRect(shape, cornerWidth_ / 2.0, cornerHeight_ / 2.0);
}

} // namespace ostrel
