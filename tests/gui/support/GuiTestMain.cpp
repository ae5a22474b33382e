// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI test program: `ostrel_gui_tests CLASS [QtTest options and test functions]` runs the
// registered test class CLASS in an application object set up as the program's start-up does.
#include "GuiTest.h"
#include "GuiTestRegistry.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLASS [QtTest arguments]\n", argv[0]);
        return 2;
    }
    // QtTest reads the arguments after the class's name as its own.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = static_cast<int>(arguments.size());
    ostrel::Ostrel application(count, arguments.data());
    ostrel::test::setUpApplication(application);
    const std::unique_ptr<QObject> test = ostrel::test::GuiTestRegistry::make(argv[1]);
    if (!test) {
        std::fprintf(stderr, "%s: no GUI test class named %s\n", argv[0], argv[1]);
        return 2;
    }
    return QTest::qExec(test.get(), count, arguments.data());
}
