// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

namespace ostrel {

// Pictures loaded by file name at run time from the program's resource folders. A loaded
// picture is kept and handed out again; a failed load is not remembered, so the next request
// tries the file again.
class PictureLibrary {
public:
    explicit PictureLibrary(QStringList folders);

    // Where the program's pictures lie, searched in this order: the executable's folder (a
    // build tree, or a Windows installation), then <that folder>/../share/ostrel (an
    // installation under a Unix prefix).
    static QStringList resourceFolders();

    // The library behind Ostrel256() and Ostreltitle(), searching resourceFolders(). Assigning
    // another library to it points the program at other folders.
    static PictureLibrary& shared();

    // The picture in `fileName`, or a null pixmap when no folder has a readable one. On a scaled
    // screen a folder's "<name>@2x.<ext>", the picture at twice the size, is taken first.
    QPixmap picture(const QString& fileName);

private:
    QStringList folders_;
    QHash<QString, QPixmap> loaded_;
};

// The About window's logo, from "Ostrel256.png".
QPixmap Ostrel256();
// The main window's title banner, from "Ostreltitle.png".
QPixmap Ostreltitle();

} // namespace ostrel
