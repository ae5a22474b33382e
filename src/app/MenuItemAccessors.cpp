// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuItemAccessors.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ostrel {
namespace {

QAction* findIn(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (action->objectName() == name)
            return action;
        if (QMenu* menu = action->menu()) {
            if (QAction* found = findIn(menu->actions(), name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

QList<QAction*> MenuItemAccessors::menuItems() const {
    const auto* bar = window_ != nullptr
                          ? window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)
                          : nullptr;
    return bar != nullptr ? bar->actions() : QList<QAction*>();
}

QAction* MenuItemAccessors::itemNamed(const QString& name) const {
    return findIn(menuItems(), name);
}

QAction* MenuItemAccessors::FileMenu() const {
    return itemNamed(QStringLiteral("FileMenu"));
}
QAction* MenuItemAccessors::FileQuit() const {
    return itemNamed(QStringLiteral("FileQuit"));
}
QAction* MenuItemAccessors::AboutItem() const {
    return itemNamed(QStringLiteral("AboutItem"));
}
QAction* MenuItemAccessors::EditMenu() const {
    return itemNamed(QStringLiteral("EditMenu"));
}
QAction* MenuItemAccessors::EditUndo() const {
    return itemNamed(QStringLiteral("EditUndo"));
}
QAction* MenuItemAccessors::UntitledMenu1() const {
    return itemNamed(QStringLiteral("UntitledMenu1"));
}
QAction* MenuItemAccessors::EditCut() const {
    return itemNamed(QStringLiteral("EditCut"));
}
QAction* MenuItemAccessors::EditCopy() const {
    return itemNamed(QStringLiteral("EditCopy"));
}
QAction* MenuItemAccessors::EditPaste() const {
    return itemNamed(QStringLiteral("EditPaste"));
}
QAction* MenuItemAccessors::EditClear() const {
    return itemNamed(QStringLiteral("EditClear"));
}
QAction* MenuItemAccessors::UntitledMenu0() const {
    return itemNamed(QStringLiteral("UntitledMenu0"));
}
QAction* MenuItemAccessors::EditSelectAll() const {
    return itemNamed(QStringLiteral("EditSelectAll"));
}
QAction* MenuItemAccessors::InfoMenu() const {
    return itemNamed(QStringLiteral("InfoMenu"));
}
QAction* MenuItemAccessors::ControlItem() const {
    return itemNamed(QStringLiteral("ControlItem"));
}
QAction* MenuItemAccessors::InfoItem() const {
    return itemNamed(QStringLiteral("InfoItem"));
}

} // namespace ostrel
