// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedDesktop.h"
#include "app/Ostrel.h"

#include <QObject>
#include <QTest>
#include <QTimer>
#include <memory>

namespace ostrel::test {

// Base of the GUI test classes. Before each test it installs a fresh ScriptedDesktop and points
// the pictures at the source tree; after each test it fails the test if a dialog came up that
// the test did not answer or check, and deletes every window so that the next test starts
// with none. A watchdog closes any real modal dialog, which would otherwise wait for a person.
// Test classes must not declare init() or cleanup() of their own.
class GuiTest : public QObject {
    Q_OBJECT

protected:
    ScriptedDesktop& desktop() { return *desktop_; }

    // Shows `window`, makes it the active window and waits until the platform agrees.
    [[nodiscard]] static bool activate(QWidget* window);
    // Runs the application's event loop until something quits it; returns the exit status, or
    // 99 when nothing quit within ten seconds.
    static int runEventLoopUntilQuit();

private slots:
    void init();
    void cleanup();

private:
    void closeRealModalDialogs();

    std::unique_ptr<ScriptedDesktop> desktop_;
    QTimer watchdog_;
    QStringList realDialogs_;
};

// Gives the application object its version data and menu bar, as the program's start-up does.
void setUpApplication(Ostrel& application);

} // namespace ostrel::test
