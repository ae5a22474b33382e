// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"

#include "app/MenuBar1.h"
#include "ui/AboutWnd.h"
#include "ui/ControlWnd.h"
#include "ui/PictureLibrary.h"
#include "ui/helpWnd.h"

#include <QApplication>

namespace ostrel::test {

void setUpApplication(Ostrel& application) {
    application.applyVersionData(Ostrel::programVersion());
    application.setMenuBar(&MenuBar1::instance());
}

bool GuiTest::activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

int GuiTest::runEventLoopUntilQuit() {
    QTimer safety;
    safety.setSingleShot(true);
    // The lambda captures nothing, and the local timer is destroyed when the function returns,
    // which stops it before a later call.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    return QCoreApplication::exec();
}

void GuiTest::init() {
    desktop_ = std::make_unique<ScriptedDesktop>();
    Desktop::install(desktop_.get());
    // Reset before every test, so a test that replaces the shared library leaves none of its
    // folders to the next one.
    PictureLibrary::shared() = PictureLibrary({QStringLiteral(OSTREL_PICTURES_DIR)});
    realDialogs_.clear();
    watchdog_.setInterval(100);
    // init runs before every test, so without UniqueConnection each run would add one more
    // connection and the check would run several times a tick.
    connect(&watchdog_, &QTimer::timeout, this, &GuiTest::closeRealModalDialogs,
            Qt::UniqueConnection);
    watchdog_.start();
}

void GuiTest::closeRealModalDialogs() {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        realDialogs_.append(QString::fromLatin1(dialog->metaObject()->className()));
        dialog->close();
    }
}

void GuiTest::cleanup() {
    watchdog_.stop();
    delete AboutWnd::existing();
    AboutWnd::setTimerPeriod(AboutWnd::kTimerPeriodMs);
    delete helpWnd::existing();
    delete ControlWnd::existing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gathered before the desktop is uninstalled and before QVERIFY2, which returns from cleanup
    // when it fails, so the uninstall happens either way.
    const QStringList unexpected = desktop_->unexpected() + realDialogs_;
    Desktop::install(nullptr);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QStringLiteral("; "))));
}

} // namespace ostrel::test
