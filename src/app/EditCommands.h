// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace ostrel {

// The Edit menu's commands as the focused text control carries them out: undo, cut, copy,
// paste, delete the selection, select all.
class EditCommands {
public:
    static bool isEditCommand(const QString& itemName);
    // Carries out `itemName` in `target` when it is a text field or area; false otherwise.
    static bool apply(const QString& itemName, QWidget* target);
};

} // namespace ostrel
