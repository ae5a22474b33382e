// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureLibrary.h"

#include <QDir>
#include <QGuiApplication>

namespace ostrel {
namespace {

// "Ostrel256@2x.png" for "Ostrel256.png": the same picture drawn at twice the size.
QString doubleSizeName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName + QStringLiteral("@2x")
                   : fileName.left(dot) + QStringLiteral("@2x") + fileName.mid(dot);
}

// On a screen scaled by more than 1 the picture of twice the size, drawn at half its pixel size,
// shows sharp where the picture itself would be enlarged.
bool screensAreScaled() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           qGuiApp->devicePixelRatio() > 1.0;
}

} // namespace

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
    const bool scaled = screensAreScaled();
    for (const QString& folder : folders_) {
        QPixmap picture;
        if (scaled && picture.load(QDir(folder).filePath(doubleSizeName(fileName))))
            picture.setDevicePixelRatio(2.0);
        else if (!picture.load(QDir(folder).filePath(fileName)))
            continue;
        loaded_.insert(fileName, picture);
        return picture;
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
