// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuBar1.h"

#include "app/EditCommands.h"
#include "app/HandlerGuard.h"
#include "app/MenuItemName.h"
#include "app/Ostrel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <stdexcept>

namespace ostrel {

// Order matters: bindEditCommands finds its items by name through menuItems, so the menus and
// items must already exist or its keys would be null.
MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
    bindEditCommands();
}

MenuBar1& MenuBar1::instance() {
    // Never destroyed: the bar and its menus must outlast every window, up to the process end.
    static MenuBar1* const bar = new MenuBar1;
    return *bar;
}

void MenuBar1::Untitled0() {
    addMenu(MenuItemName::FileMenu, QStringLiteral("&File"));
    // QuitRole and PreferencesRole let Qt move Exit and About into the application menu on macOS;
    // the other actions get NoRole so that no caption-based moving happens.
    addItem(MenuItemName::FileMenu, MenuItemName::FileQuit, QStringLiteral("E&xit"), QString(),
            Kind::Quit);
    addItem(MenuItemName::FileMenu, MenuItemName::AboutItem, QStringLiteral("About Ostrel"),
            QString(), Kind::Preferences);
}

void MenuBar1::Untitled1() {
    const QString edit = MenuItemName::EditMenu;
    addMenu(edit, QStringLiteral("&Edit"));
    addItem(edit, MenuItemName::EditUndo, QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    addSeparator(edit, MenuItemName::UntitledMenu1);
    addItem(edit, MenuItemName::EditCut, QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    addItem(edit, MenuItemName::EditCopy, QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    addItem(edit, MenuItemName::EditPaste, QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    addItem(edit, MenuItemName::EditClear, QStringLiteral("&Delete"), QString());
    addSeparator(edit, MenuItemName::UntitledMenu0);
    addItem(edit, MenuItemName::EditSelectAll, QStringLiteral("Select &All"),
            QStringLiteral("Ctrl+A"));
}

void MenuBar1::Untitled2() {
    addMenu(MenuItemName::InfoMenu, QStringLiteral("Window"));
    addItem(MenuItemName::InfoMenu, MenuItemName::ControlItem, QStringLiteral("Control"),
            QString());
    addItem(MenuItemName::InfoMenu, MenuItemName::InfoItem, QStringLiteral("Information"),
            QString());
}

void MenuBar1::bindEditCommands() {
    using Command = EditCommands::Command;
    // The keys are the actions themselves, found by name; dispatch looks the triggered action up
    // here.
    editCommands_ = {
        {EditUndo(), Command::Undo},    {EditCut(), Command::Cut},
        {EditCopy(), Command::Copy},    {EditPaste(), Command::Paste},
        {EditClear(), Command::Delete}, {EditSelectAll(), Command::SelectAll},
    };
}

// Overrides the window-based lookup of MenuItemAccessors so that the accessors search the shared
// menus; findIn then descends into each menu's items.
QList<QAction*> MenuBar1::menuItems() const {
    QList<QAction*> menuActions;
    for (const QMenu* shared : menus_)
        menuActions.append(shared->menuAction());
    return menuActions;
}

void MenuBar1::addMenu(const QString& name, const QString& caption) {
    // Parentless, like the bar itself: the same menus appear in every window's QMenuBar.
    auto* newMenu = new QMenu(caption);
    newMenu->setObjectName(name);
    QAction* action = newMenu->menuAction();
    action->setObjectName(name);
    action->setMenuRole(QAction::NoRole);
    menus_.append(newMenu);
    items_.append(action);
}

void MenuBar1::addItem(const QString& menuName, const QString& name, const QString& caption,
                       const QString& shortcut, Kind kind) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // An empty shortcut string gives an empty QKeySequence, that is no shortcut; ownsShortcut
    // skips those.
    action->setShortcut(QKeySequence(shortcut));
    action->setMenuRole(menuRole(kind));
    // The handler is chosen when the action triggers, from the active window, so one shared action
    // serves every window.
    connect(action, &QAction::triggered, this,
            [this, action] { dispatch(action, QApplication::activeWindow()); });
    // menu() returns null for an unknown menu name, so a menu must be added before its items.
    menu(menuName)->addAction(action);
    items_.append(action);
}

void MenuBar1::addSeparator(const QString& menuName, const QString& name) {
    // A separator has no caption in Qt: a text would be drawn as a section title.
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setSeparator(true);
    action->setMenuRole(QAction::NoRole);
    menu(menuName)->addAction(action);
    items_.append(action);
}

QAction::MenuRole MenuBar1::menuRole(Kind kind) {
    switch (kind) {
    case Kind::Quit:
        return QAction::QuitRole;
    case Kind::Preferences:
        return QAction::PreferencesRole;
    case Kind::Ordinary:
        break;
    }
    return QAction::NoRole;
}

QMenu* MenuBar1::menu(const QString& name) const {
    for (QMenu* candidate : menus_) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

QMenuBar* MenuBar1::buildBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    // The QMenu objects are shared and parentless; QMenuBar::addMenu does not take ownership, so a
    // window's destruction deletes only its own bar.
    for (QMenu* shared : menus_)
        bar->addMenu(shared);
    return bar;
}

QAction* MenuBar1::item(const QString& name) const {
    for (QAction* action : items_) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void MenuBar1::addMenuHandler(QWidget* window, const QAction* item, Handler handler) {
    // Null when the window asks before it shows the bar: a handler bound to nothing never runs.
    if (item == nullptr || std::find(items_.cbegin(), items_.cend(), item) == items_.cend())
        throw std::invalid_argument("menu handler for an item that is not on the menu bar");
    // The destroyed hook is connected once per window, with its first handler, and drops all that
    // window's handlers so a dead pointer is never looked up.
    if (!handlers_.contains(window)) {
        connect(window, &QObject::destroyed, this,
                [this](QObject* gone) { handlers_.remove(gone); });
    }
    // A second handler for the same item in the same window replaces the first.
    handlers_[window].insert(item, std::move(handler));
}

MenuBar1::Handler MenuBar1::handlerFor(QWidget* window, const QAction* item) const {
    if (window == nullptr)
        return {};
    // window() climbs to the top-level widget, so a child widget and its window find the same
    // handlers; value() gives an empty Handler when none is registered.
    return handlers_.value(window->window()).value(item);
}

bool MenuBar1::ownsShortcut(const QKeyEvent& key) const {
    // Key and modifiers are compared together: Ctrl+C matches the Copy item, a bare C matches no
    // item.
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : items_) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    }
    return false;
}

// A window's own handler comes first, then the Edit command on the focused widget, then the
// built-in Exit; anything else returns false.
bool MenuBar1::dispatch(const QAction* item, QWidget* frontWindow) {
    if (const Handler handler = handlerFor(frontWindow, item))
        return HandlerGuard::run(handler);
    // EditCommands::apply returns false when the focus is not a text field or area, and
    // HandlerGuard gives false after an exception, so the item counts as unhandled.
    if (const auto command = editCommands_.constFind(item); command != editCommands_.cend())
        return HandlerGuard::run(
            [&command] { return EditCommands::apply(*command, QApplication::focusWidget()); });
    // A window may take over Exit with its own handler above; otherwise the item quits the
    // application.
    if (item == FileQuit()) {
        Ostrel::quitApplication();
        return true;
    }
    return false;
}

} // namespace ostrel
