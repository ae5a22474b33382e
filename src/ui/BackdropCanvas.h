// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

namespace ostrel {

// A canvas that shows a picture at the picture's own size from its top-left corner, clipped to
// the canvas; without a picture it shows whatever lies behind it. It takes no focus and leaves
// mouse presses to the window.
class BackdropCanvas : public QWidget {
    Q_OBJECT

public:
    explicit BackdropCanvas(QWidget* parent);

    void setBackdrop(const QPixmap& picture);
    const QPixmap& backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
};

} // namespace ostrel
