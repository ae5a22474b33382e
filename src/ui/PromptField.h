// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPointer>

namespace ostrel {

// A read-only text field that prompts for another field: the user can select its text but not
// change it, and screen readers are told that it labels that field, so they read the two
// together.
class PromptField : public QLineEdit {
    Q_OBJECT

public:
    PromptField(const QString& prompt, QWidget* field, QWidget* parent);

    // The field that the prompt labels.
    QWidget* field() const { return field_; }

private:
    QPointer<QWidget> field_;
};

} // namespace ostrel
