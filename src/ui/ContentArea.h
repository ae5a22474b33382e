// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QWidget>

namespace ostrel {

// A window's content area below its menu bar. Controls sit on it at fixed pixel positions, and
// its size hint gives the window its content size when first shown.
class ContentArea : public QWidget {
    Q_OBJECT

public:
    ContentArea(QSize contentSize, QWidget* parent);

    QSize sizeHint() const override { return contentSize_; }

    // Fills the area with `colour` instead of the platform's window colour.
    void fillWith(const QColor& colour);

private:
    QSize contentSize_;
};

} // namespace ostrel
