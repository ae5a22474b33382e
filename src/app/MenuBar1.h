// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// menus. Choosing an item runs the handler that the front window registered under the item's
// name; the Edit items act on the focused text control, and Exit quits in every window.
class MenuBar1 : public QObject {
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

    // Registers `handler` for the item `itemName` in `window`, for as long as the window lives.
    void addMenuHandler(QWidget* window, const QString& itemName, Handler handler);
    // Whether the key combination of `key` is the shortcut of one of the items.
    bool ownsShortcut(const QKeyEvent& key) const;
    // Runs the command `itemName` for `frontWindow`; true when something handled it.
    bool dispatch(const QString& itemName, QWidget* frontWindow);

private:
    MenuBar1();

    void Untitled0();
    void Untitled1();
    void Untitled2();

    enum class Kind { Ordinary, Quit, Preferences };
    void addMenu(const QString& name, const QString& caption);
    void addItem(const QString& menuName, const QString& name, const QString& caption,
                 const QString& shortcut, Kind kind = Kind::Ordinary);
    void addSeparator(const QString& menuName, const QString& name);
    static QAction::MenuRole menuRole(Kind kind);
    QMenu* menu(const QString& name) const;
    Handler handlerFor(QWidget* window, const QString& itemName) const;

    QList<QAction*> items_;
    QList<QMenu*> menus_;
    QHash<const QObject*, QHash<QString, Handler>> handlers_;
};

} // namespace ostrel
