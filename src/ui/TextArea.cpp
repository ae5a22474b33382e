// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextArea.h"

#include <QKeyEvent>
#include <QTextDocument>
#include <QTextOption>

namespace ostrel {
namespace {

void hideSelectionWithoutFocus(QPalette& palette) {
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
}

// Qt takes a paragraph's direction from its first letter, and a line that starts with a name
// in Hebrew or Arabic would be laid out from the right.
void readLeftToRight(QTextDocument* document) {
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document->setDefaultTextOption(option);
}

bool isTabKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

} // namespace

TextArea::TextArea(QWidget* parent) : QTextEdit(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    hideSelectionWithoutFocus(palette);
    setPalette(palette);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setAcceptRichText(true);
    readLeftToRight(document());
}

// Qt offers Tab to the focus chain first and hands it on here only when no other control could
// take the focus; QTextEdit would then insert a tab character.
void TextArea::keyPressEvent(QKeyEvent* event) {
    if (isTabKey(*event)) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace ostrel
