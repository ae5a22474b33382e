// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <functional>

namespace ostrel {

// A push button whose work runs the moment the left mouse button goes down over it. The
// handler returns whether it claimed the press; if not, the button shows its ordinary pressed
// look. Nothing is bound to the click on release or to activation from the keyboard.
class MouseDownButton : public QPushButton {
    Q_OBJECT

public:
    using Handler = std::function<bool()>;

    MouseDownButton(const QString& caption, QWidget* parent);

    void setMouseDownHandler(Handler handler) { handler_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Handler handler_;
};

} // namespace ostrel
