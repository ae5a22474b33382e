// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ostrel.h"

#include "OstrelVersion.h"

namespace ostrel {

Ostrel::Ostrel(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
}

Ostrel* Ostrel::instance() {
    return qobject_cast<Ostrel*>(QCoreApplication::instance());
}

VersionData Ostrel::programVersion() {
    return VersionData{.major = kVersionMajor,
                       .minor = kVersionMinor,
                       .bug = kVersionBug,
                       .nonRelease = kVersionNonRelease,
                       .stage = ReleaseStage::Final,
                       .shortVersion = QString::fromUtf8(kShortVersion),
                       .longVersion = QString::fromUtf8(kCopyrightNotice),
                       .packageInfo = QStringLiteral("Ostrel")};
}

void Ostrel::applyVersionData(const VersionData& version) {
    version_ = version;
    setApplicationName(version.packageInfo);
    setApplicationVersion(version.shortVersion);
}

void Ostrel::quitApplication() {
    QCoreApplication::exit(0);
}

} // namespace ostrel
