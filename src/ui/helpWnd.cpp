// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpWnd.h"

#include "app/LineEnds.h"
#include "app/MenuBar1.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/SystemFont.h"
#include "ui/TextArea.h"
#include "ui/WindowFront.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace ostrel {
namespace {

// Centres `window` on the screen that holds the front window, or on the primary screen.
void centreOnFrontScreen(QWidget* window) {
    const QWidget* front = QApplication::activeWindow();
    const QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

QString helpWnd::helpText() {
    QFile file(QStringLiteral(":/help/ostrel-help.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return LineEnds::toParagraphs(QString::fromUtf8(file.readAll()));
}

helpWnd::helpWnd() : MenuItemAccessors(this) {
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Shown unsized, Qt would cap the window at two thirds of a small screen.
    resize(sizeHint());
    centreOnFrontScreen(this);
}

void helpWnd::Layout() {
    setMenuBar(MenuBar1::instance().buildBar(this));
    setObjectName(QStringLiteral("helpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    content_ = new ContentArea(QSize(550, 500), this);
    content_->setMinimumSize(64, 64);
    content_->setMaximumSize(32000, 32000);
    setCentralWidget(content_);
}

void helpWnd::CreateControls() {
    EditField1_ = new TextArea(content_);
    EditField1_->setObjectName(QStringLiteral("EditField1"));
    // Not anchored: the area keeps its place and size when the window is resized.
    EditField1_->setGeometry(-1, -1, 551, 498);
    EditField1_->setFont(systemFont(12));
    EditField1_->setFocusPolicy(Qt::StrongFocus);
    EditField1_->setAccessibleName(QStringLiteral("Information"));
    EditField1_->setPlainText(helpText());
    EditField1_Open();
}

void helpWnd::EditField1_Open() {
    EditField1_->setFont(systemFont(0));
    // The title, the program's name on line 1, is the only bold text.
    QTextCursor title(EditField1_->document());
    title.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    title.mergeCharFormat(bold);
    alignEvidenceRatioTable();
    alignResultsTable();
}

// The evidence-ratio table puts one tab after its heading "∆AIC" and two after each
// difference. With the tab stop between the widest difference and the heading, both reach the
// second stop, so the ratios start under "Evidence Ratio".
void helpWnd::alignEvidenceRatioTable() {
    const QFontMetricsF metrics(EditField1_->font());
    const qreal heading = metrics.horizontalAdvance(QStringLiteral("\u2206AIC"));
    const qreal widestDifference = metrics.horizontalAdvance(QStringLiteral("50"));
    EditField1_->setTabStopDistance((heading + widestDifference) / 2);
}

// Every line of the results example parts its cells with the tabs of its heading line. Stops
// set after the widest text of each field, the same on each of those lines, put every cell
// under its heading whatever the font.
void helpWnd::alignResultsTable() {
    QTextBlock heading = EditField1_->document()->begin();
    while (heading.isValid() && !heading.text().startsWith(QStringLiteral("Model\t")))
        heading = heading.next();
    std::vector<QTextBlock> lines;
    for (QTextBlock line = heading; line.isValid() && !line.text().isEmpty(); line = line.next())
        if (line.text().contains(u'\t'))
            lines.push_back(line);
    const QFontMetricsF metrics(EditField1_->font());
    std::vector<qreal> widths;
    for (const QTextBlock& line : lines) {
        const QStringList fields = line.text().split(u'\t');
        widths.resize(std::max(widths.size(), std::size_t(fields.size() - 1)));
        for (qsizetype field = 0; field + 1 < fields.size(); ++field)
            widths[field] = std::max(widths[field], metrics.horizontalAdvance(fields[field]));
    }
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("    "));
    QList<QTextOption::Tab> stops;
    qreal stop = 0;
    for (const qreal width : widths) {
        stop += width + gap;
        stops.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    }
    for (const QTextBlock& line : lines) {
        QTextCursor cursor(line);
        QTextBlockFormat format = cursor.blockFormat();
        format.setTabPositions(stops);
        cursor.setBlockFormat(format);
    }
}

void helpWnd::AddMenuHandlers() {
    MenuBar1::instance().addMenuHandler(this, ControlItem(),
                                        [this] { return ControlItem_Action(); });
}

bool helpWnd::ControlItem_Action() {
    showInFront(ControlWnd::instance());
    return true;
}

void helpWnd::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // The window is deleted later; from now on a request must build a fresh one.
    if (event->isAccepted())
        forget(this);
}

} // namespace ostrel
