// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "app/MenuBar1.h"
#include "ui/AboutWnd.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextEdit>

using ostrel::ControlWnd;
using ostrel::MenuBar1;

namespace {

// Reads a line field's text or a text area's plain text. Callers pass only those two kinds of
// control, so any widget that is not a QLineEdit is treated as a QTextEdit.
QString textOf(const QWidget* control) {
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    return qobject_cast<const QTextEdit*>(control)->toPlainText();
}

// Keeps the order of the controls, so comparing a list taken before a command with one taken after
// it shows a change in any single control.
QStringList textsOf(const QList<QWidget*>& controls) {
    QStringList texts;
    for (const QWidget* control : controls)
        texts << textOf(control);
    return texts;
}

// A line field reports its own selection, while a text area's selection is read through its
// cursor.
QString selectedTextOf(const QWidget* control) {
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->selectedText();
    return qobject_cast<const QTextEdit*>(control)->textCursor().selectedText();
}

// Both branches select the range from position 1 to 2, which is the "2" of a typed "12" or the "u"
// of the prompt "Number of Models". QLineEdit::setSelection takes a start and a length, hence (1,
// 1).
void selectSecondCharacter(QWidget* control) {
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setSelection(1, 1);
        return;
    }
    auto* area = qobject_cast<QTextEdit*>(control);
    // textCursor() returns a copy, so the moved cursor only takes effect once it is handed back
    // through setTextCursor.
    QTextCursor selection = area->textCursor();
    selection.setPosition(1);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    area->setTextCursor(selection);
}

} // namespace

// The shared menu bar: its fifteen items, the bars of the two windows that show it, and the
// Edit commands reaching the focused text control.
class MenuBarTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void fifteenItemsInBarOrder_data();
    void fifteenItemsInBarOrder();
    void theBarIsBuiltOnce();
    void mainAndInformationWindowsShowTheSameItems();
    void aboutWindowHasNoMenuBar();
    void windowsReachEveryItemByItsName();
    void editItemsActOnTheFocusedControl_data();
    void editItemsActOnTheFocusedControl();
    void editShortcutsGoToTheMenuNotToTheKeyFilters_data();
    void editShortcutsGoToTheMenuNotToTheKeyFilters();
    void editShortcutsLeaveThePromptUnchanged_data();
    void editShortcutsLeaveThePromptUnchanged();
    void editShortcutsWorkInTheInformationWindow();
};

// One row per item, in bar order. The kind column is one of menu, quit, preferences, separator or
// ordinary. The menu column names the parent menu, and it is empty for the three top-level menus.
void MenuBarTest::fifteenItemsInBarOrder_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("menu");

    // Separators are Qt separator actions, without the caption "-" that other toolkits use.
    int position = 0;
    // The lambda captures position by reference and post-increments it, so each row's position is
    // its index in this list. For example, EditMenu is row 3, so inserting or moving a row shifts
    // every position after it. The row name doubles as the expected objectName.
    const auto row = [&position](const char* name, const char* caption, const char* shortcut,
                                 const char* kind, const char* menu) {
        QTest::newRow(name) << position++ << name << QString::fromUtf8(caption) << shortcut << kind
                            << menu;
    };
    row("FileMenu", "&File", "", "menu", "");
    row("FileQuit", "E&xit", "", "quit", "FileMenu");
    row("AboutItem", "About Ostrel", "", "preferences", "FileMenu");
    row("EditMenu", "&Edit", "", "menu", "");
    row("EditUndo", "&Undo", "Ctrl+Z", "ordinary", "EditMenu");
    row("UntitledMenu1", "", "", "separator", "EditMenu");
    row("EditCut", "Cu&t", "Ctrl+X", "ordinary", "EditMenu");
    row("EditCopy", "&Copy", "Ctrl+C", "ordinary", "EditMenu");
    row("EditPaste", "&Paste", "Ctrl+V", "ordinary", "EditMenu");
    row("EditClear", "&Delete", "", "ordinary", "EditMenu");
    row("UntitledMenu0", "", "", "separator", "EditMenu");
    row("EditSelectAll", "Select &All", "Ctrl+A", "ordinary", "EditMenu");
    row("InfoMenu", "Window", "", "menu", "");
    row("ControlItem", "Control", "", "ordinary", "InfoMenu");
    row("InfoItem", "Information", "", "ordinary", "InfoMenu");
}

// Each window, and the bar itself, offers one named accessor per item. Listing them in bar order
// and comparing the result with items() proves that every accessor returns the shared action, in
// its place.
void MenuBarTest::windowsReachEveryItemByItsName() {
    ControlWnd* main = ControlWnd::instance();
    ostrel::helpWnd* help = ostrel::helpWnd::instance();
    const MenuBar1& bar = MenuBar1::instance();
    // ControlWnd, helpWnd and MenuBar1 are all passed through the same MenuItemAccessors
    // reference, so the lambda checks the one interface on all three.
    const auto accessors = [](const ostrel::MenuItemAccessors& window) {
        return QList<QAction*>{window.FileMenu(),  window.FileQuit(),      window.AboutItem(),
                               window.EditMenu(),  window.EditUndo(),      window.UntitledMenu1(),
                               window.EditCut(),   window.EditCopy(),      window.EditPaste(),
                               window.EditClear(), window.UntitledMenu0(), window.EditSelectAll(),
                               window.InfoMenu(),  window.ControlItem(),   window.InfoItem()};
    };
    QCOMPARE(accessors(*main), bar.items());
    QCOMPARE(accessors(*help), bar.items());
    QCOMPARE(accessors(bar), bar.items());
    // Since the three lists above equal items(), this also rules out a null from any accessor.
    QVERIFY(!bar.items().contains(nullptr));
}

void MenuBarTest::fifteenItemsInBarOrder() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, kind);
    QFETCH(QString, menu);

    // The count is checked on every row, so a bar with an extra or a missing item fails each row,
    // not just one.
    const QList<QAction*>& items = MenuBar1::instance().items();
    QCOMPARE(items.size(), 15);
    QAction* item = items.at(position);

    QCOMPARE(item->objectName(), name);
    // Looking an item up by name must give back the very action found at its position.
    QCOMPARE(MenuBar1::instance().item(name), item);
    QCOMPARE(item->text(), caption);
    // PortableText yields the "Ctrl+Z" spelling on every platform, whereas the native text differs
    // on some systems.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(item->isSeparator(), kind == QStringLiteral("separator"));
    QCOMPARE(item->menu() != nullptr, kind == QStringLiteral("menu"));
    // Only the Exit and About items carry a special role. Qt uses these roles to relocate items on
    // platforms with an application menu, and every other item must keep NoRole.
    const QAction::MenuRole expectedRole = kind == QStringLiteral("quit") ? QAction::QuitRole
                                           : kind == QStringLiteral("preferences")
                                               ? QAction::PreferencesRole
                                               : QAction::NoRole;
    QCOMPARE(item->menuRole(), expectedRole);
    QVERIFY(item->isVisible());
    QVERIFY(item->isEnabled());
    QVERIFY(!item->isCheckable());
    // Top-level menus have no parent menu, so the position check below applies only to their
    // entries.
    if (!menu.isEmpty()) {
        // Within its menu, the item follows the items listed before it.
        const QList<QAction*> inMenu = MenuBar1::instance().item(menu)->menu()->actions();
        const qsizetype menuPosition = items.indexOf(MenuBar1::instance().item(menu));
        // An entry's index inside its menu is its bar position minus the menu's position minus
        // one. For EditCut, that is 6 - 3 - 1 = 2, after Undo and the separator.
        QCOMPARE(inMenu.indexOf(item), position - menuPosition - 1);
    }
}

// Asking for the bar again returns the same object and the same action list. The application
// object hands out this same bar.
void MenuBarTest::theBarIsBuiltOnce() {
    MenuBar1& first = MenuBar1::instance();
    const QList<QAction*> items = first.items();

    QCOMPARE(&MenuBar1::instance(), &first);
    QCOMPARE(MenuBar1::instance().items(), items);
    QCOMPARE(ostrel::Ostrel::instance()->menuBar(), &first);
}

// Each window has its own QMenuBar widget, yet both show the same three shared menu actions.
// Flattening each menu followed by its entries reproduces items(), which pins down the order of
// items() as each menu, then its contents.
void MenuBarTest::mainAndInformationWindowsShowTheSameItems() {
    ControlWnd* main = ControlWnd::instance();
    ostrel::helpWnd* information = ostrel::helpWnd::instance();
    const MenuBar1& shared = MenuBar1::instance();
    const QList<QAction*> menus = {shared.item(QStringLiteral("FileMenu")),
                                   shared.item(QStringLiteral("EditMenu")),
                                   shared.item(QStringLiteral("InfoMenu"))};

    QVERIFY(main->menuBar() != information->menuBar());
    QCOMPARE(main->menuBar()->actions(), menus);
    QCOMPARE(information->menuBar()->actions(), menus);
    QList<QAction*> shown;
    for (QAction* menu : menus)
        shown += QList<QAction*>{menu} + menu->menu()->actions();
    QCOMPARE(shown, shared.items());
}

// Building the About window adds no QMenuBar child. It does not bring the main window into being
// as a side effect either.
void MenuBarTest::aboutWindowHasNoMenuBar() {
    ostrel::AboutWnd* about = ostrel::AboutWnd::instance();

    QVERIFY(about->findChildren<QMenuBar*>().isEmpty());
    QVERIFY(!ControlWnd::existing());
}

void MenuBarTest::editItemsActOnTheFocusedControl_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");

    // The control holds "12" with "2" selected; the clipboard holds "7".
    for (const char* target : {"pFld", "ResultsFld"}) {
        // Trace for a control holding "12" with "2" selected: Copy leaves "12" and puts "2" on the
        // clipboard. Cut leaves "1" and puts "2" there. Paste replaces "2" with the clipboard's
        // "7", giving "17".
        QTest::addRow("%s, Copy", target) << target << "EditCopy"
                                          << "12"
                                          << "2";
        QTest::addRow("%s, Cut", target) << target << "EditCut"
                                         << "1"
                                         << "2";
        QTest::addRow("%s, Paste", target) << target << "EditPaste"
                                           << "17"
                                           << "7";
        // Delete removes the selection without touching the clipboard. Undo takes back all of the
        // typing, leaving "". Select All changes neither text nor clipboard.
        QTest::addRow("%s, Delete", target) << target << "EditClear"
                                            << "1"
                                            << "7";
        QTest::addRow("%s, Undo", target) << target << "EditUndo"
                                          << ""
                                          << "7";
        QTest::addRow("%s, Select All", target) << target << "EditSelectAll"
                                                << "12"
                                                << "7";
    }
    // The read-only prompt, with its "u" selected: copied from, never changed.
    const QString prompt = QStringLiteral("Number of Models (2-99):");
    // Only Copy reaches the clipboard, putting the selected "u" there. Every other command leaves
    // both the prompt and the clipboard's "7" as they were.
    QTest::newRow("TextField1, Copy") << "TextField1"
                                      << "EditCopy" << prompt << "u";
    QTest::newRow("TextField1, Cut") << "TextField1"
                                     << "EditCut" << prompt << "7";
    QTest::newRow("TextField1, Paste") << "TextField1"
                                       << "EditPaste" << prompt << "7";
    QTest::newRow("TextField1, Delete") << "TextField1"
                                        << "EditClear" << prompt << "7";
    QTest::newRow("TextField1, Undo") << "TextField1"
                                      << "EditUndo" << prompt << "7";
    QTest::newRow("TextField1, Select All") << "TextField1"
                                            << "EditSelectAll" << prompt << "7";
}

void MenuBarTest::editItemsActOnTheFocusedControl() {
    QFETCH(QString, target);
    QFETCH(QString, item);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);

    ControlWnd* window = ControlWnd::instance();
    // The main window must be active so that the focus and the menu command land in it.
    QVERIFY(activate(window));
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    // The results area is shown so that it can take the focus, since a hidden widget cannot.
    window->ResultsFld()->setVisible(true);
    // Targets are looked up by object name among the content area's children, matching the target
    // column of the data rows.
    QWidget* control = window->contentArea()->findChild<QWidget*>(target);
    QList<QWidget*> others = {window->pFld(), window->ResultsFld(), window->TextField1()};
    // The list of other controls excludes the target, so only the bystanders are checked for
    // changes afterwards.
    others.removeOne(control);
    control->setFocus();
    // Typed, so that Undo has something to take back.
    if (control != window->TextField1())
        QTest::keyClicks(control, QStringLiteral("12"));
    selectSecondCharacter(control);
    const QStringList othersBefore = textsOf(others);

    // The action is triggered directly rather than through a key press, so the command reaches the
    // focused control by way of the menu alone.
    MenuBar1::instance().item(item)->trigger();

    QCOMPARE(textOf(control), expectedText);
    QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    // After Select All, the whole text must be selected, not merely left unchanged.
    if (item == QStringLiteral("EditSelectAll"))
        QCOMPARE(selectedTextOf(control), expectedText);
    // The other controls are left alone: a menu command is no key press in the count field.
    QCOMPARE(textsOf(others), othersBefore);
    // No beep may be made for any command, including the ones the read-only prompt refuses.
    QCOMPARE(desktop().takeBeeps(), 0);
}

void MenuBarTest::editShortcutsGoToTheMenuNotToTheKeyFilters_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");

    // The control holds "12" with everything selected; the clipboard holds "7".
    for (const char* target : {"pFld", "ResultsFld"}) {
        // With all of "12" selected: Ctrl+C copies "12". Ctrl+X empties the control and copies
        // "12". Ctrl+V replaces the text with "7". Ctrl+A changes nothing.
        QTest::addRow("%s, Ctrl+C", target) << target << int(Qt::Key_C) << "12"
                                            << "12";
        QTest::addRow("%s, Ctrl+X", target) << target << int(Qt::Key_X) << ""
                                            << "12";
        QTest::addRow("%s, Ctrl+V", target) << target << int(Qt::Key_V) << "7"
                                            << "7";
        QTest::addRow("%s, Ctrl+A", target) << target << int(Qt::Key_A) << "12"
                                            << "7";
    }
}

void MenuBarTest::editShortcutsGoToTheMenuNotToTheKeyFilters() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);

    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    const bool inField = target == QStringLiteral("pFld");
    // When the count field is the target, the results area holds "report" as a witness, so any key
    // handling that rewrites the results shows up. Otherwise the count field is emptied and the
    // results area holds "12".
    window->pFld()->setText(inField ? QStringLiteral("12") : QString());
    window->ResultsFld()->setPlainText(inField ? QStringLiteral("report") : QStringLiteral("12"));
    window->ResultsFld()->setVisible(true);
    QWidget* control = inField ? static_cast<QWidget*>(window->pFld()) : window->ResultsFld();
    control->setFocus();
    // Both QLineEdit and QTextEdit have a selectAll slot, so calling it by name works for either
    // type of target.
    QMetaObject::invokeMethod(control, "selectAll");
    // The spy counts the EditCopy action's triggers, to show which shortcuts arrive through that
    // menu item.
    QSignalSpy triggered(MenuBar1::instance().item(QStringLiteral("EditCopy")),
                         &QAction::triggered);

    QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(inField ? window->pFld()->text() : window->ResultsFld()->toPlainText(), expectedText);
    QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    QCOMPARE(desktop().takeBeeps(), 0);
    // The count field's filter never saw the key, so the results area keeps its text.
    if (inField)
        QCOMPARE(window->ResultsFld()->toPlainText(), QStringLiteral("report"));
    // Only Ctrl+C may trigger EditCopy. The other keys must leave its count at zero.
    QCOMPARE(triggered.count(), key == Qt::Key_C ? 1 : 0);
}

void MenuBarTest::editShortcutsLeaveThePromptUnchanged_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expectedClipboard");

    // The whole prompt is selected; the clipboard holds "7".
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "Number of Models (2-99):";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << "7";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "7";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << "7";
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "7";
}

void MenuBarTest::editShortcutsLeaveThePromptUnchanged() {
    QFETCH(int, key);
    QFETCH(QString, expectedClipboard);
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QLineEdit* prompt = window->TextField1();
    const QString before = prompt->text();
    prompt->setFocus();
    prompt->selectAll();

    QTest::keyClick(prompt, Qt::Key(key), Qt::ControlModifier);

    // The prompt's text must survive every shortcut, including Cut, Paste and Undo.
    QCOMPARE(prompt->text(), before);
    QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    QCOMPARE(desktop().takeBeeps(), 0);
}

// Ctrl+A must come before Ctrl+C: selecting first is what makes the copy take the whole text of
// the Information window's area.
void MenuBarTest::editShortcutsWorkInTheInformationWindow() {
    ostrel::helpWnd* window = ostrel::helpWnd::instance();
    QVERIFY(activate(window));
    QTextEdit* area = window->EditField1();
    area->setFocus();

    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), area->toPlainText());
}

OSTREL_GUI_TEST(MenuBarTest);
#include "MenuBarTest.moc"
