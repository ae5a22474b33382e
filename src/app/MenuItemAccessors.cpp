// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuItemAccessors.h"

#include "app/MenuItemName.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ostrel {
namespace {

// Depth-first search by object name: each action is checked before the items of its submenu, so a
// menu is found by its own name and its items by theirs; the first match wins, null when none.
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
    // By default the items come from a QMenuBar that is a direct child of window_; with no window
    // or no such bar the list is empty and every accessor returns null.
    const auto* bar = window_ != nullptr
                          ? window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)
                          : nullptr;
    return bar != nullptr ? bar->actions() : QList<QAction*>();
}

// Searches afresh on every call with nothing cached, so an item added later is still found, at the
// cost of a walk through every menu.
QAction* MenuItemAccessors::itemNamed(const QString& name) const {
    return findIn(menuItems(), name);
}

// Each accessor is a name lookup through itemNamed, so menuItems decides which bar is searched;
// MenuBar1 overrides it to search the shared menus.
QAction* MenuItemAccessors::FileMenu() const {
    return itemNamed(MenuItemName::FileMenu);
}
QAction* MenuItemAccessors::FileQuit() const {
    return itemNamed(MenuItemName::FileQuit);
}
QAction* MenuItemAccessors::AboutItem() const {
    return itemNamed(MenuItemName::AboutItem);
}
QAction* MenuItemAccessors::EditMenu() const {
    return itemNamed(MenuItemName::EditMenu);
}
QAction* MenuItemAccessors::EditUndo() const {
    return itemNamed(MenuItemName::EditUndo);
}
QAction* MenuItemAccessors::UntitledMenu1() const {
    return itemNamed(MenuItemName::UntitledMenu1);
}
QAction* MenuItemAccessors::EditCut() const {
    return itemNamed(MenuItemName::EditCut);
}
QAction* MenuItemAccessors::EditCopy() const {
    return itemNamed(MenuItemName::EditCopy);
}
QAction* MenuItemAccessors::EditPaste() const {
    return itemNamed(MenuItemName::EditPaste);
}
QAction* MenuItemAccessors::EditClear() const {
    return itemNamed(MenuItemName::EditClear);
}
QAction* MenuItemAccessors::UntitledMenu0() const {
    return itemNamed(MenuItemName::UntitledMenu0);
}
QAction* MenuItemAccessors::EditSelectAll() const {
    return itemNamed(MenuItemName::EditSelectAll);
}
QAction* MenuItemAccessors::InfoMenu() const {
    return itemNamed(MenuItemName::InfoMenu);
}
QAction* MenuItemAccessors::ControlItem() const {
    return itemNamed(MenuItemName::ControlItem);
}
QAction* MenuItemAccessors::InfoItem() const {
    return itemNamed(MenuItemName::InfoItem);
}

} // namespace ostrel
