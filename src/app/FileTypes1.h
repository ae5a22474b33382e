// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileType.h"

namespace ostrel {

// The file types that Ostrel declares: the plain text that model-set files are written in. The
// declaration is informative only; the Load Data dialog offers every file regardless.
class FileTypes1 {
public:
    // The one set, built on first use.
    static const FileTypes1& instance();

    const FileType Text;

private:
    FileTypes1();
};

} // namespace ostrel
