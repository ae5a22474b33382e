// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditCommands.h"

#include <QLineEdit>
#include <QTextEdit>

namespace ostrel {
namespace {

using Command = EditCommands::Command;

// The slot by which both QLineEdit and QTextEdit answer each command; Delete has none.
const char* commandSlot(Command command) {
    switch (command) {
    case Command::Undo:
        return "undo";
    case Command::Cut:
        return "cut";
    case Command::Copy:
        return "copy";
    case Command::Paste:
        return "paste";
    case Command::SelectAll:
        return "selectAll";
    case Command::Delete:
        break;
    }
    return nullptr;
}

bool isReadOnly(const QWidget* target) {
    if (const auto* field = qobject_cast<const QLineEdit*>(target))
        return field->isReadOnly();
    return qobject_cast<const QTextEdit*>(target)->isReadOnly();
}

// A read-only control, such as the main window's prompt, may be copied from, never changed.
bool changesText(Command command) {
    return command != Command::Copy && command != Command::SelectAll;
}

void deleteSelection(QWidget* target) {
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        if (field->hasSelectedText())
            field->del();
    } else if (auto* area = qobject_cast<QTextEdit*>(target)) {
        area->textCursor().removeSelectedText();
    }
}

} // namespace

bool EditCommands::apply(Command command, QWidget* target) {
    if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QTextEdit*>(target))
        return false;
    if (changesText(command) && isReadOnly(target))
        return true;
    if (command == Command::Delete) {
        deleteSelection(target);
        return true;
    }
    const char* slot = commandSlot(command);
    return slot != nullptr && QMetaObject::invokeMethod(target, slot);
}

} // namespace ostrel
