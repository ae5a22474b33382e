// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWnd.h"
#include "FileTypes1.h"
#include "MenuBar1.h"
#include "Ostrel.h"

// Command-line arguments have no effect: Qt takes its own options from them, and the program
// reads none. High-resolution display support needs no switch: Qt 6 always scales per monitor.
int main(int argc, char* argv[]) {
    ostrel::FileTypes1::instance();

    ostrel::Ostrel application(argc, argv);
    application.applyVersionData(ostrel::Ostrel::programVersion());
    application.setMenuBar(&ostrel::MenuBar1::instance());

    ostrel::AboutWnd::instance();
    return application.exec();
}
