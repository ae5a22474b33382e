// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAction;
class QString;
class QWidget;

namespace ostrel {

// The fifteen menu items, one read-only accessor per item, named like the item. Code that means
// an item calls its accessor, so a misspelt or removed item does not compile. Each accessor
// finds its item by name among the menus searched, or gives nullptr: by default the menus of
// the window's own menu bar.
class MenuItemAccessors {
public:
    QAction* FileMenu() const;
    QAction* FileQuit() const;
    QAction* AboutItem() const;
    QAction* EditMenu() const;
    QAction* EditUndo() const;
    QAction* UntitledMenu1() const;
    QAction* EditCut() const;
    QAction* EditCopy() const;
    QAction* EditPaste() const;
    QAction* EditClear() const;
    QAction* UntitledMenu0() const;
    QAction* EditSelectAll() const;
    QAction* InfoMenu() const;
    QAction* ControlItem() const;
    QAction* InfoItem() const;

protected:
    explicit MenuItemAccessors(const QWidget* window = nullptr) : window_(window) {}
    ~MenuItemAccessors() = default;

    // The menus' own items (File, Edit, Window) to search, in bar order.
    virtual QList<QAction*> menuItems() const;

private:
    QAction* itemNamed(const QString& name) const;

    const QWidget* window_;
};

} // namespace ostrel
