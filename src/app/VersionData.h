// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ostrel {

enum class ReleaseStage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

// What the application object tells about the program's version.
struct VersionData {
    int major = 0;
    int minor = 0;
    int bug = 0;
    int nonRelease = 0;
    ReleaseStage stage = ReleaseStage::Development;
    QString shortVersion;
    QString longVersion; // the copyright notice
    QString packageInfo; // the product name
};

} // namespace ostrel
