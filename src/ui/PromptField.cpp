// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PromptField.h"

#include <QAccessibleWidget>

namespace ostrel {
namespace {

// What screen readers see of a prompt: a label, named by its text, that labels its field.
class AccessiblePrompt : public QAccessibleWidget {
public:
    explicit AccessiblePrompt(PromptField* prompt)
        : QAccessibleWidget(prompt, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return prompt()->text();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled && prompt()->field())
            if (QAccessibleInterface* field =
                    QAccessible::queryAccessibleInterface(prompt()->field()))
                found.append({field, QAccessible::Labelled});
        return found;
    }

private:
    PromptField* prompt() const { return static_cast<PromptField*>(widget()); }
};

QAccessibleInterface* accessiblePrompt(const QString& className, QObject* object) {
    if (className != QLatin1String(PromptField::staticMetaObject.className()))
        return nullptr;
    auto* prompt = qobject_cast<PromptField*>(object);
    return prompt ? new AccessiblePrompt(prompt) : nullptr;
}

} // namespace

PromptField::PromptField(const QString& prompt, QWidget* field, QWidget* parent)
    : QLineEdit(prompt, parent), field_(field) {
    static const bool installed = [] {
        QAccessible::installFactory(accessiblePrompt);
        return true;
    }();
    Q_UNUSED(installed);
    setReadOnly(true);
}

} // namespace ostrel
