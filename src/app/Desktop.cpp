// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Desktop.h"

#include "app/QtDesktop.h"

namespace ostrel {
namespace {

Desktop* installedDesktop = nullptr;

} // namespace

Desktop& Desktop::current() {
    static QtDesktop qtDesktop;
    // A null installedDesktop falls back to the QtDesktop built on the first call, so
    // install(nullptr) restores the Qt dialogs.
    return installedDesktop ? *installedDesktop : qtDesktop;
}

void Desktop::install(Desktop* desktop) {
    installedDesktop = desktop;
}

} // namespace ostrel
