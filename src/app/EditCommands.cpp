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

bool isReadOnly(const QWidget* target) {
    if (const auto* field = qobject_cast<const QLineEdit*>(target))
        return field->isReadOnly();
    return qobject_cast<const QTextEdit*>(target)->isReadOnly();
}

// A read-only control, such as the main window's prompt, may be copied from, never changed.
bool changesText(const QString& itemName) {
    return itemName != QStringLiteral("EditCopy") && itemName != QStringLiteral("EditSelectAll");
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

bool EditCommands::isEditCommand(const QString& itemName) {
    return itemName == kDeleteItem || commandSlots().contains(itemName);
}

bool EditCommands::apply(const QString& itemName, QWidget* target) {
    if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QTextEdit*>(target))
        return false;
    if (changesText(itemName) && isReadOnly(target))
        return true;
    if (itemName == kDeleteItem) {
        deleteSelection(target);
        return true;
    }
    const char* slot = commandSlots().value(itemName);
    return slot != nullptr && QMetaObject::invokeMethod(target, slot);
}

} // namespace ostrel
