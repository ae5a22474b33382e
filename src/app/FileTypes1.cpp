// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileTypes1.h"

namespace ostrel {

// Designated initialisers must name FileType's members in their declaration order, or the build
// fails.
FileTypes1::FileTypes1()
    : Text{.name = "text/plain",
           .extensions = ".txt, dat",
           .macType = "TEXT",
           .macCreator = "????",
           .mimeType = "",
           .uniformTypeIdentifier = "public.text",
           .imported = true,
           .conformsTo = "public.data, public.content"} {}

const FileTypes1& FileTypes1::instance() {
    // Built once on the first call, with the initialisation of a function-local static
    // thread-safe; every caller shares this object.
    static const FileTypes1 set;
    return set;
}

} // namespace ostrel
