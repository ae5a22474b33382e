// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace ostrel::test {

// The title picture's file name, as the program asks the picture library for it.
inline const QString kTitlePicture = QStringLiteral("Ostreltitle.png");

// Four coloured quarters, so that any shift or scaling shows.
inline QImage quarters(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, Qt::green);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, Qt::blue);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight,
                     Qt::yellow);
    return image;
}

inline bool savePicture(const QImage& image, const QTemporaryDir& folder,
                        const QString& name = kTitlePicture) {
    return image.save(folder.filePath(name), "PNG");
}

} // namespace ostrel::test
