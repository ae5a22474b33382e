// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/EditCommands.h"
#include "app/MenuItemAccessors.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace ostrel {

// The program's one menu bar: File, Edit and Window with their fifteen items (menus and
// separators included), each a shared QAction named after the item. A Qt menu bar belongs to a
// single window, so every window that wants the bar gets its own QMenuBar showing the shared
// menus. Choosing an item runs the handler that the front window registered for that item; the
// Edit items act on the focused text control, and Exit quits in every window. Handlers and Edit
// commands are bound to the item itself, reached through its accessor.
class MenuBar1 : public QObject, public MenuItemAccessors {
    Q_OBJECT

public:
    using Handler = std::function<bool()>;

    // The shared bar, built on the first call; it lives until the process ends.
    static MenuBar1& instance();

    // A new QMenuBar, owned by `window`, holding the shared menus.
    QMenuBar* buildBar(QWidget* window) const;

    // The item of that name, or nullptr.
    QAction* item(const QString& name) const;
    // All fifteen items, in bar order: each menu followed by its items.
    const QList<QAction*>& items() const { return items_; }

    // Registers `handler` for `item` in `window`, for as long as the window lives. The item
    // comes from its accessor (`bar.addMenuHandler(this, InfoItem(), ...)`).
    void addMenuHandler(QWidget* window, const QAction* item, Handler handler);
    // Whether the key combination of `key` is the shortcut of one of the items.
    bool ownsShortcut(const QKeyEvent& key) const;
    // Runs the command of `item` for `frontWindow`; true when something handled it.
    bool dispatch(const QAction* item, QWidget* frontWindow);

protected:
    QList<QAction*> menuItems() const override;

private:
    MenuBar1();

    void Untitled0();
    void Untitled1();
    void Untitled2();

    enum class Kind { Ordinary, Quit, Preferences };
    void addMenu(const QString& name, const QString& caption);
    void addItem(const QString& menuName, const QString& name, const QString& caption,
                 const QString& shortcut, Kind kind = Kind::Ordinary);
    void bindEditCommands();
    void addSeparator(const QString& menuName, const QString& name);
    static QAction::MenuRole menuRole(Kind kind);
    QMenu* menu(const QString& name) const;
    Handler handlerFor(QWidget* window, const QAction* item) const;

    QList<QAction*> items_;
    QList<QMenu*> menus_;
    QHash<const QAction*, EditCommands::Command> editCommands_;
    QHash<const QObject*, QHash<const QAction*, Handler>> handlers_;
};

} // namespace ostrel
