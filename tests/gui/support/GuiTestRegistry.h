// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace ostrel::test {

// The GUI test classes of the one GUI test program, by name. Each test source registers its
// class with OSTREL_GUI_TEST; the program's main runs the class its first argument names, so
// ctest still starts every class in a process of its own.
class GuiTestRegistry {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    static bool add(const std::string& name, Factory factory);
    // The test object of the class `name`, or nothing when no class has that name.
    static std::unique_ptr<QObject> make(const std::string& name);
};

} // namespace ostrel::test

#define OSTREL_GUI_TEST(TestClass)                                                                 \
    [[maybe_unused]] static const bool registered##TestClass = ostrel::test::GuiTestRegistry::add( \
        #TestClass, [] { return std::make_unique<TestClass>(); })
