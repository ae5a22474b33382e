// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

namespace ostrel {

// A multi-line text area as the results area and the help text use it: black text on white
// inside a border, lines wrapped at the area's width under a vertical scroll bar, styled text
// allowed, every line read left to right, the selection not drawn while the area has no focus,
// and no tab characters: Tab moves the focus on, or does nothing where there is nowhere to
// move it.
class TextArea : public QTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ostrel
