// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QString;
class QWidget;

namespace ostrel {

// The fifteen menu items of a window's own menu bar, one read-only accessor per item, named
// like the item. Each finds its item by name in the bar the window shows, or gives nullptr.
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
    explicit MenuItemAccessors(const QWidget* window) : window_(window) {}

private:
    QAction* itemNamed(const QString& name) const;

    const QWidget* window_;
};

} // namespace ostrel
