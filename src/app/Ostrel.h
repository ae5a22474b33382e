// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/VersionData.h"

#include <QApplication>

namespace ostrel {

class MenuBar1;

// The application object: exactly one per process, holding the version data and the shared
// menu bar. Quitting is always explicit (see quitApplication), never on "last window closed":
// the About window lives on hidden, and only the main window's end should end the program.
class Ostrel : public QApplication {
    Q_OBJECT

public:
    // The name of the program's menu entry (a .desktop file) and of its icons.
    static inline const QString kDesktopFileName = QStringLiteral("io.github.ostrel.Ostrel");

    Ostrel(int& argc, char** argv);

    // The running application object, or nullptr outside an Ostrel process.
    static Ostrel* instance();

    // This build's version, taken from the project version.
    static VersionData programVersion();
    void applyVersionData(const VersionData& version);
    const VersionData& versionData() const { return version_; }

    void setMenuBar(MenuBar1* menuBar) { menuBar_ = menuBar; }
    MenuBar1* menuBar() const { return menuBar_; }

    // Ends the event loop; the process then exits with status 0.
    static void quitApplication();

private:
    VersionData version_;
    MenuBar1* menuBar_ = nullptr;
};

} // namespace ostrel
