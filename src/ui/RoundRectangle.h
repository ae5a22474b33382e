// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace ostrel {

// A filled rectangle with rounded corners and a border line; it handles no events.
class RoundRectangle : public QWidget {
    Q_OBJECT

public:
    explicit RoundRectangle(QWidget* parent);

    void setFillColor(const QColor& colour);
    void setBorder(const QColor& colour, int thickness);
    // The size of the ellipse that rounds each corner.
    void setCorner(int width, int height);

    QColor fillColor() const { return fillColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fillColor_ = Qt::white;
    QColor borderColor_ = Qt::black;
    int borderThickness_ = 1;
    int cornerWidth_ = 0;
    int cornerHeight_ = 0;
};

} // namespace ostrel
