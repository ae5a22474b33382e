// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDesktop.h"

namespace ostrel::test {

void ScriptedDesktop::showMessage(QWidget*, const QString& text) {
    messages_.append(text);
}

std::optional<QString> ScriptedDesktop::chooseFileToOpen(QWidget*) {
    ++fileDialogsShown_;
    // With no scripted answer the dialog is recorded as unanswered and acts as cancelled, so the
    // window under test goes on instead of waiting.
    if (fileAnswers_.empty()) {
        unanswered_.append(QStringLiteral("an open-file dialog that the test did not expect"));
        return std::nullopt;
    }
    // Answers are used oldest first, and each is taken off the queue before it runs, so one that
    // throws is still used up.
    const FileAnswer answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer();
}

void ScriptedDesktop::answerFileDialog(std::optional<QString> file) {
    answerFileDialogWith([file] { return file; });
}

void ScriptedDesktop::answerFileDialogWith(FileAnswer answer) {
    fileAnswers_.push_back(std::move(answer));
}

int ScriptedDesktop::takeBeeps() {
    // Reading resets the count, so each check sees only the beeps since the last one.
    return std::exchange(beeps_, 0);
}

QStringList ScriptedDesktop::takeMessages() {
    return std::exchange(messages_, {});
}

QStringList ScriptedDesktop::unexpected() const {
    QStringList all = unanswered_;
    for (const QString& message : messages_)
        all.append(QStringLiteral("a message box nobody checked: ") + message);
    // Answers left over mean the test scripted a dialog that never came.
    if (!fileAnswers_.empty())
        all.append(QStringLiteral("%1 scripted file dialog answer(s) never used")
                       .arg(fileAnswers_.size()));
    return all;
}

} // namespace ostrel::test
