// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtDesktop.h"

#include "app/LineEnds.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace ostrel {

void QtDesktop::beep() {
    QApplication::beep();
}

void QtDesktop::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), LineEnds::toParagraphs(text), QMessageBox::Ok,
                    parent);
    // Messages quote the user's files: a field such as "<b>204</b>" must show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDesktop::chooseFileToOpen(QWidget* parent) {
    const QString file = QFileDialog::getOpenFileName(parent);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace ostrel
