// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BackdropCanvas.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace ostrel {
namespace {

// Screen readers take a canvas for what it shows, a picture, known by its accessible name.
QAccessibleInterface* accessibleCanvas(const QString& className, QObject* object) {
    if (className != QLatin1String(BackdropCanvas::staticMetaObject.className()))
        return nullptr;
    auto* canvas = qobject_cast<BackdropCanvas*>(object);
    return canvas ? new QAccessibleWidget(canvas, QAccessible::Graphic) : nullptr;
}

} // namespace

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleCanvas);
        return true;
    }();
    Q_UNUSED(installed);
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
