// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Ostrel.h"

#include "OstrelVersion.h"

#include <QIcon>

namespace ostrel {

namespace {

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(
            QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(Ostrel::kDesktopFileName),
            QSize(size, size));
    return icon;
}

} // namespace

Ostrel::Ostrel(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    setWindowIcon(programIcon());
    // Lets the Linux shell match the running windows to the menu entry of that name.
    setDesktopFileName(kDesktopFileName);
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
