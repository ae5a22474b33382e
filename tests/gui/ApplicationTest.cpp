// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "OstrelVersion.h"
#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "app/Ostrel.h"
#include "app/StartUp.h"
#include "ui/AboutWnd.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"

#include <QAction>
#include <QIcon>
#include <QMenuBar>
#include <stdexcept>

using ostrel::MenuBar1;
using ostrel::Ostrel;

// The application object, the declared file type, the first window at start, and errors that
// escape a handler.
class ApplicationTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void applicationObjectCarriesVersionTwoPointOne();
    void quittingIsAlwaysExplicit();
    void declaresPlainTextFiles();
    void aboutWindowIsTheOnlyWindowAtStart();
    void errorEscapingAMenuHandlerIsReported_data();
    void errorEscapingAMenuHandlerIsReported();
    void handlersGoAwayWithTheirWindow();
    void everyWindowShowsTheProgramIcon();
    void errorDuringStartUpIsShownAndEndsWithStatusOne_data();
    void errorDuringStartUpIsShownAndEndsWithStatusOne();
    void handlerForAnItemNotOnTheBarIsRefused_data();
    void handlerForAnItemNotOnTheBarIsRefused();
};

void ApplicationTest::applicationObjectCarriesVersionTwoPointOne() {
    const ostrel::VersionData& version = Ostrel::instance()->versionData();

    QCOMPARE(version.major, 2);
    QCOMPARE(version.minor, 1);
    QCOMPARE(version.bug, 0);
    QCOMPARE(version.nonRelease, 0);
    QCOMPARE(version.stage, ostrel::ReleaseStage::Final);
    // Pins the stage's underlying value as well as its name, so a reordered enumeration fails.
    QCOMPARE(int(version.stage), 3);
    QCOMPARE(version.shortVersion, QStringLiteral("2.1"));
    QCOMPARE(version.packageInfo, QStringLiteral("Ostrel"));
    QCOMPARE(version.longVersion, QString::fromUtf8(ostrel::kCopyrightNotice));
    QVERIFY(version.longVersion.contains(QChar(0xA9)));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.1"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Ostrel"));
}

void ApplicationTest::quittingIsAlwaysExplicit() {
    // The application keeps running after its last window closes, so only an explicit quit ends
    // it.
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
}

void ApplicationTest::declaresPlainTextFiles() {
    const ostrel::FileType& text = ostrel::FileTypes1::instance().Text;

    QCOMPARE(text.name, std::string("text/plain"));
    QCOMPARE(text.extensions, std::string(".txt, dat"));
    QCOMPARE(text.macType, std::string("TEXT"));
    QCOMPARE(text.macCreator, std::string("????"));
    QCOMPARE(text.mimeType, std::string());
    QCOMPARE(text.uniformTypeIdentifier, std::string("public.text"));
    QVERIFY(text.imported);
    QCOMPARE(text.conformsTo, std::string("public.data, public.content"));
}

void ApplicationTest::aboutWindowIsTheOnlyWindowAtStart() {
    ostrel::AboutWnd* about = ostrel::AboutWnd::instance();

    QVERIFY(about->isVisible());
    QVERIFY(!ostrel::ControlWnd::existing());
    QWidgetList visible;
    // Collects every visible top-level widget, so any extra window shown at start fails the
    // comparison, not just the main window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            visible.append(window);
    }
    QCOMPARE(visible, QWidgetList{about});
    QVERIFY(about->findChildren<QMenuBar*>().isEmpty());
}

void ApplicationTest::errorEscapingAMenuHandlerIsReported_data() {
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("expectedDetail");
    QTest::newRow("standard exception") << true << "no more memory for models";
    QTest::newRow("anything else thrown") << false << "unknown kind";
}

void ApplicationTest::errorEscapingAMenuHandlerIsReported() {
    QFETCH(bool, standardException);
    QFETCH(QString, expectedDetail);
    QWidget window;
    MenuBar1& bar = MenuBar1::instance();
    // The handler throws either a std::runtime_error or an int, so both the path for standard
    // exceptions and the catch-all path of dispatch are exercised.
    bar.addMenuHandler(&window, bar.InfoItem(), [standardException]() -> bool {
        if (standardException)
            throw std::runtime_error("no more memory for models");
        throw 42;
    });

    // dispatch catches what escaped, reports it, and returns false as though the item were
    // unhandled.
    const bool handled = bar.dispatch(bar.InfoItem(), &window);

    QVERIFY(!handled);
    // takeMessages drains the recorded messages, so a count of exactly one means one report per
    // escaped error.
    const QStringList messages = desktop().takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(expectedDetail), qPrintable(messages.first()));
    // Still running: the next command is handled as usual.
    bar.addMenuHandler(&window, bar.InfoItem(), [] { return true; });
    QVERIFY(bar.dispatch(bar.InfoItem(), &window));
}

void ApplicationTest::handlersGoAwayWithTheirWindow() {
    MenuBar1& bar = MenuBar1::instance();
    int calls = 0;
    // Made on the heap so it can be deleted partway through, which must drop its handler.
    auto* first = new QWidget;
    bar.addMenuHandler(first, bar.ControlItem(), [&calls] {
        ++calls;
        return true;
    });
    QVERIFY(bar.dispatch(bar.ControlItem(), first));
    delete first;

    // A new window, possibly at the old one's address, has registered nothing.
    QWidget second;
    QVERIFY(!bar.dispatch(bar.ControlItem(), &second));
    // The deleted window's handler ran only once and was never reached through the new window.
    QCOMPARE(calls, 1);
}

void ApplicationTest::everyWindowShowsTheProgramIcon() {
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes;
    for (const int size : {16, 32, 48, 64, 128, 256})
        sizes << QSize(size, size);

    // availableSizes is compared as an ordered list, so the icon must hold exactly these six
    // square sizes, from 16 up to 256.
    QCOMPARE(icon.availableSizes(), sizes);
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.ostrel.Ostrel"));
    const QImage shown = icon.pixmap(QSize(48, 48)).toImage();
    const QImage bundled(
        QStringLiteral(OSTREL_ICONS_DIR "/48x48/apps/io.github.ostrel.Ostrel.png"));
    QVERIFY(!bundled.isNull());
    // Both images are converted to one premultiplied format, so the comparison is of pixels. A
    // different or rescaled picture at 48 px fails.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             bundled.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // instance() builds each window if needed. An equal cache key shows that each window uses the
    // application's icon rather than its own.
    for (QWidget* window : std::initializer_list<QWidget*>{ostrel::AboutWnd::instance(),
                                                           ostrel::ControlWnd::instance(),
                                                           ostrel::helpWnd::instance()})
        QCOMPARE(window->windowIcon().cacheKey(), icon.cacheKey());
}

void ApplicationTest::errorDuringStartUpIsShownAndEndsWithStatusOne_data() {
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("expectedDetail");
    QTest::newRow("standard exception") << true << "the menu bar could not be built";
    QTest::newRow("anything else thrown") << false << "unknown kind";
}

void ApplicationTest::errorDuringStartUpIsShownAndEndsWithStatusOne() {
    QFETCH(bool, standardException);
    QFETCH(QString, expectedDetail);

    // runGuarded runs the callable and catches whatever it throws. It shows one message naming the
    // error, or naming an unknown kind for a non-standard throw, and returns 1.
    const int status = ostrel::StartUp::runGuarded([standardException]() -> int {
        if (standardException)
            throw std::runtime_error("the menu bar could not be built");
        throw 42;
    });

    QCOMPARE(status, 1);
    const QStringList messages = desktop().takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(expectedDetail), qPrintable(messages.first()));
    // When nothing is thrown, the callable's own status passes through unchanged.
    QCOMPARE(ostrel::StartUp::runGuarded([] { return 0; }), 0);
}

void ApplicationTest::handlerForAnItemNotOnTheBarIsRefused_data() {
    QTest::addColumn<bool>("noItem");
    QTest::newRow("no item (a window without its bar)") << true;
    QTest::newRow("an action of some other menu") << false;
}

void ApplicationTest::handlerForAnItemNotOnTheBarIsRefused() {
    QFETCH(bool, noItem);
    QWidget window;
    QAction stranger(QStringLiteral("Information"));
    // A null item stands for a window without its bar. The stranger is an action that belongs to
    // no menu of MenuBar1.
    const QAction* item = noItem ? nullptr : &stranger;

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MenuBar1::instance().addMenuHandler(
                                                        &window, item, [] { return true; }));
    // The refused registration left nothing behind, so dispatch declines the item.
    QVERIFY(!MenuBar1::instance().dispatch(item, &window));
}

OSTREL_GUI_TEST(ApplicationTest);
#include "ApplicationTest.moc"
