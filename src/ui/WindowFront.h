// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ostrel {

// Shows `window` and brings it in front of the program's other windows.
void showInFront(QWidget* window);

} // namespace ostrel
