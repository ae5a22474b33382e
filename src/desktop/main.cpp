// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "app/Ostrel.h"
#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "ui/AboutWnd.h"

// The program reads no command-line argument (see StartUp::makeApplication). High-resolution
// display support needs no switch: Qt 6 always scales per monitor.
int main(int, char* argv[]) {
    ostrel::FileTypes1::instance();
    const std::unique_ptr<ostrel::Ostrel> application = ostrel::StartUp::makeApplication(argv[0]);
    return ostrel::StartUp::runGuarded([&application] {
        application->applyVersionData(ostrel::Ostrel::programVersion());
        application->setMenuBar(&ostrel::MenuBar1::instance());
        ostrel::QuitSignals::install(application.get());
        ostrel::AboutWnd::instance();
        return application->exec();
    });
}
