// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Desktop.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace ostrel::test {

// Desktop services for tests: beeps are counted, message boxes are recorded instead of shown,
// and the open-file dialog gives the answers a test scripted. A dialog nobody scripted, or a
// message nobody looked at, counts as unexpected, so a test fails instead of hanging.
class ScriptedDesktop : public Desktop {
public:
    using FileAnswer = std::function<std::optional<QString>()>;

    void beep() override { ++beeps_; }
    void showMessage(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseFileToOpen(QWidget* parent) override;

    // The next file dialog picks `file`; std::nullopt cancels it.
    void answerFileDialog(std::optional<QString> file);
    // The next file dialog runs `answer`, which may throw.
    void answerFileDialogWith(FileAnswer answer);

    int takeBeeps();
    // The texts of the message boxes shown since the last call, oldest first.
    QStringList takeMessages();
    int fileDialogsShown() const { return fileDialogsShown_; }
    // Message boxes nobody took, and dialogs nobody answered.
    QStringList unexpected() const;

private:
    int beeps_ = 0;
    int fileDialogsShown_ = 0;
    QStringList messages_;
    QStringList unanswered_;
    std::deque<FileAnswer> fileAnswers_;
};

} // namespace ostrel::test
