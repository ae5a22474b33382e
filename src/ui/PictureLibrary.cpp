// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace ostrel {

PictureLibrary::PictureLibrary(QStringList folders) : folders_(std::move(folders)) {}

QStringList PictureLibrary::resourceFolders() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.path(),
            QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/ostrel")))};
}

PictureLibrary& PictureLibrary::shared() {
    // Never destroyed: pixmaps must not outlive the application object into static destruction.
    static PictureLibrary* const library = new PictureLibrary(resourceFolders());
    return *library;
}

QPixmap PictureLibrary::picture(const QString& fileName) {
    if (const auto found = loaded_.constFind(fileName); found != loaded_.constEnd())
        return *found;
    for (const QString& folder : folders_) {
        QPixmap picture;
        if (picture.load(QDir(folder).filePath(fileName))) {
            loaded_.insert(fileName, picture);
            return picture;
        }
    }
    return {};
}

QPixmap Ostrel256() {
    return PictureLibrary::shared().picture(QStringLiteral("Ostrel256.png"));
}

QPixmap Ostreltitle() {
    return PictureLibrary::shared().picture(QStringLiteral("Ostreltitle.png"));
}

} // namespace ostrel
