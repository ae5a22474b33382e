// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ostrel {

// The Edit menu's commands as the focused text control carries them out: undo, cut, copy,
// paste, delete the selection, select all. The menu bar binds each to its item.
class EditCommands {
public:
    enum class Command { Undo, Cut, Copy, Paste, Delete, SelectAll };

    // Carries out `command` in `target` when it is a text field or area; false otherwise.
    static bool apply(Command command, QWidget* target);
};

} // namespace ostrel
