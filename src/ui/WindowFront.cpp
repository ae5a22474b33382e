// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFront.h"

#include <QWidget>

namespace ostrel {

void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ostrel
