// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "app/MenuBar1.h"
#include "ui/AboutWnd.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"

#include <QTextEdit>

using ostrel::AboutWnd;
using ostrel::ControlWnd;
using ostrel::helpWnd;
using ostrel::MenuBar1;

// What the menu items do in the window in front, and the one-window-per-class accessors.
class MenuCommandsTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void informationTwiceLeavesOneWindowInFront();
    void closedInformationWindowComesBackFresh();
    void controlBringsTheMainWindowForward();
    void aboutShowsTheAboutWindowFromStartUp();
    void itemsWithoutAHandlerInTheFrontWindowDoNothing_data();
    void itemsWithoutAHandlerInTheFrontWindowDoNothing();
    void accessorsBuildOnlyWhatIsMissing();
    void exitEndsTheProgramWithStatusZero_data();
    void exitEndsTheProgramWithStatusZero();

private:
    // Triggers the shared bar's action with this object name, as if the user had chosen it from
    // the menu.
    static void choose(const char* itemName);
    static int windowsOfClass(const char* className);
};

void MenuCommandsTest::choose(const char* itemName) {
    MenuBar1::instance().item(QString::fromLatin1(itemName))->trigger();
}

// Counts top-level widgets, including hidden ones, whose meta-object inherits the given class. The
// name must carry its namespace, as in "ostrel::helpWnd".
int MenuCommandsTest::windowsOfClass(const char* className) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [className](QWidget* window) { return window->inherits(className); }));
}

// Choosing Information a second time must reuse the first window and bring it back to the front,
// rather than build another one.
void MenuCommandsTest::informationTwiceLeavesOneWindowInFront() {
    ControlWnd* main = ControlWnd::instance();
    QVERIFY(activate(main));

    choose("InfoItem");
    // The QPointer would turn null if the first window were deleted, so the later comparison also
    // shows it survived.
    QPointer<helpWnd> information = helpWnd::existing();
    QVERIFY(information);
    // Window activation happens asynchronously, hence QTRY_COMPARE, which waits for it.
    QTRY_COMPARE(QApplication::activeWindow(), information.data());
    QVERIFY(activate(main));
    choose("InfoItem");

    QCOMPARE(helpWnd::existing(), information.data());
    QCOMPARE(windowsOfClass("ostrel::helpWnd"), 1);
    QTRY_COMPARE(QApplication::activeWindow(), information.data());
}

void MenuCommandsTest::closedInformationWindowComesBackFresh() {
    QPointer<helpWnd> first = helpWnd::instance();
    QVERIFY(activate(first));
    first->EditField1()->setPlainText(QStringLiteral("typed by the user"));
    // Edits survive the window going behind the main window.
    QVERIFY(activate(ControlWnd::instance()));
    QCOMPARE(helpWnd::instance()->EditField1()->toPlainText(), QStringLiteral("typed by the user"));

    // Closing the window clears existing() at once, while the main window stays visible.
    QVERIFY(first->close());
    QVERIFY(!helpWnd::existing());
    QVERIFY(ControlWnd::existing()->isVisible());
    // Flushing deferred deletions shows that closing deletes the window: the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(activate(ControlWnd::existing()));
    choose("InfoItem");

    helpWnd* second = helpWnd::existing();
    QVERIFY(second);
    // A newly built window starts with the help text, not the user's earlier edits.
    QCOMPARE(second->EditField1()->toPlainText(), helpWnd::helpText());
    QCOMPARE(windowsOfClass("ostrel::helpWnd"), 1);
}

void MenuCommandsTest::controlBringsTheMainWindowForward() {
    ControlWnd* main = ControlWnd::instance();
    helpWnd* information = helpWnd::instance();
    QVERIFY(activate(information));

    // Choosing Control from the Information window activates the main window. It neither closes
    // the Information window nor builds a second main window.
    choose("ControlItem");

    QTRY_COMPARE(QApplication::activeWindow(), main);
    QCOMPARE(helpWnd::existing(), information);
    QVERIFY(information->isVisible());
    QCOMPARE(windowsOfClass("ostrel::ControlWnd"), 1);
}

void MenuCommandsTest::aboutShowsTheAboutWindowFromStartUp() {
    AboutWnd* about = AboutWnd::instance();
    // Runs the timer's action directly, which hides the About window without waiting for the timer
    // to fire.
    about->Timer1_Action();
    QVERIFY(!about->isVisible());
    QVERIFY(activate(ControlWnd::existing()));

    // Choosing About shows the same hidden instance again rather than building a new one.
    choose("AboutItem");

    QCOMPARE(AboutWnd::existing(), about);
    QVERIFY(about->isVisible());
    QCOMPARE(windowsOfClass("ostrel::AboutWnd"), 1);
    QTRY_COMPARE(QApplication::activeWindow(), about);
}

void MenuCommandsTest::itemsWithoutAHandlerInTheFrontWindowDoNothing_data() {
    QTest::addColumn<bool>("informationInFront");
    QTest::addColumn<QString>("item");

    QTest::newRow("Control in the main window") << false << "ControlItem";
    QTest::newRow("About in the Information window") << true << "AboutItem";
    QTest::newRow("Information in the Information window") << true << "InfoItem";
}

void MenuCommandsTest::itemsWithoutAHandlerInTheFrontWindowDoNothing() {
    QFETCH(bool, informationInFront);
    QFETCH(QString, item);
    ControlWnd* main = ControlWnd::instance();
    helpWnd* information = helpWnd::instance();
    QWidget* front = informationInFront ? static_cast<QWidget*>(information) : main;
    QVERIFY(activate(front));

    // dispatch() is called directly so that the front window is given explicitly. It returns false
    // when that window has no handler for the item, and nothing may change.
    QVERIFY(!MenuBar1::instance().dispatch(MenuBar1::instance().item(item), front));

    QCOMPARE(QApplication::activeWindow(), front);
    QVERIFY(!AboutWnd::existing());
    QCOMPARE(helpWnd::existing(), information);
    QCOMPARE(windowsOfClass("ostrel::helpWnd"), 1);
}

void MenuCommandsTest::accessorsBuildOnlyWhatIsMissing() {
    // Every window starts out absent, so each instance() call below has to build its window.
    QVERIFY(!ControlWnd::existing());
    QVERIFY(!helpWnd::existing());
    QVERIFY(!AboutWnd::existing());

    ControlWnd* main = ControlWnd::instance();
    helpWnd* information = helpWnd::instance();
    AboutWnd* about = AboutWnd::instance();

    // Building a window shows it; asking again returns the same window.
    for (QWidget* window : std::initializer_list<QWidget*>{main, information, about})
        QVERIFY(window->isVisible());
    QCOMPARE(ControlWnd::instance(), main);
    QCOMPARE(helpWnd::instance(), information);
    QCOMPARE(AboutWnd::instance(), about);
}

void MenuCommandsTest::exitEndsTheProgramWithStatusZero_data() {
    QTest::addColumn<bool>("informationInFront");
    QTest::newRow("from the main window") << false;
    QTest::newRow("from the Information window") << true;
}

void MenuCommandsTest::exitEndsTheProgramWithStatusZero() {
    QFETCH(bool, informationInFront);
    ControlWnd* main = ControlWnd::instance();
    QWidget* front = informationInFront ? static_cast<QWidget*>(helpWnd::instance()) : main;
    QVERIFY(activate(front));
    // The zero-delay timer makes Exit run inside the event loop that runEventLoopUntilQuit starts.
    // The status that loop returns must be 0.
    QTimer::singleShot(0, [] { choose("FileQuit"); });

    QCOMPARE(runEventLoopUntilQuit(), 0);
}

OSTREL_GUI_TEST(MenuCommandsTest);
#include "MenuCommandsTest.moc"
