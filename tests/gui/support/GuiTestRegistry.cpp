// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestRegistry.h"

#include <map>

namespace ostrel::test {
namespace {

// Made on first use, so that registrations from any source's static initialisation find it.
std::map<std::string, GuiTestRegistry::Factory>& factories() {
    static std::map<std::string, GuiTestRegistry::Factory> byName;
    return byName;
}

} // namespace

bool GuiTestRegistry::add(const std::string& name, Factory factory) {
    return factories().emplace(name, std::move(factory)).second;
}

std::unique_ptr<QObject> GuiTestRegistry::make(const std::string& name) {
    const auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second();
}

} // namespace ostrel::test
