// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditCommands.h"

#include <QHash>
#include <QLineEdit>
#include <QTextEdit>

namespace ostrel {
namespace {

const QString kDeleteItem = QStringLiteral("EditClear");

// The slot by which both QLineEdit and QTextEdit answer each command; Delete has none.
const QHash<QString, const char*>& commandSlots() {
    static const QHash<QString, const char*> commandSlot = {
        {QStringLiteral("EditUndo"), "undo"},           {QStringLiteral("EditCut"), "cut"},
        {QStringLiteral("EditCopy"), "copy"},           {QStringLiteral("EditPaste"), "paste"},
        {QStringLiteral("EditSelectAll"), "selectAll"},
    };
    return commandSlot;
}

void deleteSelection(QWidget* target) {
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        if (field->hasSelectedText() && !field->isReadOnly())
            field->del();
    } else if (auto* area = qobject_cast<QTextEdit*>(target)) {
        if (!area->isReadOnly())
            area->textCursor().removeSelectedText();
    }
}

} // namespace

bool EditCommands::isEditCommand(const QString& itemName) {
    return itemName == kDeleteItem || commandSlots().contains(itemName);
}

bool EditCommands::apply(const QString& itemName, QWidget* target) {
    if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QTextEdit*>(target))
        return false;
    if (itemName == kDeleteItem) {
        deleteSelection(target);
        return true;
    }
    const char* slot = commandSlots().value(itemName);
    return slot != nullptr && QMetaObject::invokeMethod(target, slot);
}

} // namespace ostrel
