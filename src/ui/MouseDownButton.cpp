// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MouseDownButton.h"

#include "app/HandlerGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace ostrel {

MouseDownButton::MouseDownButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void MouseDownButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && handler_ && HandlerGuard::run(handler_))
        return;
    // A handler that ran a modal dialog may have seen the button released meanwhile; pressing
    // the button down now would leave it stuck in its pressed look.
    if (event->button() == Qt::LeftButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    QPushButton::mousePressEvent(event);
}

} // namespace ostrel
