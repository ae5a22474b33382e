// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace ostrel {

// A document type the application declares to the desktop.
struct FileType {
    std::string name;
    std::string extensions; // as declared: a comma-separated list
    std::string macType;
    std::string macCreator;
    std::string mimeType;
    std::string uniformTypeIdentifier;
    bool imported = false; // the identifier is another's, not one that Ostrel defines
    std::string conformsTo;
};

} // namespace ostrel
