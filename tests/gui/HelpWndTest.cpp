// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpWnd.h"

#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <functional>

using ostrel::helpWnd;

// The Information window: its frame, the text area, and the built-in help text.
class HelpWndTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void windowIsAResizableDocumentWindowNamedInfo();
    void textAreaKeepsItsPlaceWhenTheWindowIsResized_data();
    void textAreaKeepsItsPlaceWhenTheWindowIsResized();
    void showsTheHelpTextAsItsLines();
    void onlyTheTitleIsBoldAndAllTextIsAtTheDefaultSize();
    void tabInsertsNoTabCharacter();
    void evidenceRatiosStartUnderTheirHeading();
    void resultsStartUnderTheirHeadings_data();
    void resultsStartUnderTheirHeadings();
    void aFigureInAParagraphStaysOnOneLine();
    void closingItLeavesTheProgramRunning();
};

namespace {

// Reads the help text file whose path is fixed at build time. It turns CR LF into LF so the result
// compares with QTextEdit::toPlainText, which separates blocks with LF. If the file cannot be
// opened it returns an empty string, and the caller's isEmpty check then fails the test instead of
// comparing against nothing.
QString helpFileAsParagraphs() {
    QFile file(QStringLiteral(OSTREL_HELP_TEXT_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// x of the start of each tab-parted cell of `line`.
QList<int> cellStarts(const QTextEdit* area, const QTextBlock& line) {
    // A cell starts at position 0 and at each character that follows a tab and is not itself a
    // tab, so a run of tabs counts as one separator. For "Model\tAIC\t\tw" the starts fall at
    // characters 0, 6 and 11. An empty line gives no starts.
    QList<int> starts;
    const QString text = line.text();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (at == 0 || (text[at - 1] == u'\t' && text[at] != u'\t')) {
            QTextCursor cursor(line);
            cursor.setPosition(line.position() + int(at));
            // cursorRect is in viewport coordinates, so these x values can be compared only
            // between lines of the same laid-out area.
            starts.append(area->cursorRect(cursor).x());
        }
    }
    return starts;
}

} // namespace

void HelpWndTest::windowIsAResizableDocumentWindowNamedInfo() {
    // helpWnd::instance() gives one shared window for all tests. Waiting until it is exposed makes
    // the sizes and the centring check read a shown window.
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(window->contentArea()->size(), QSize(550, 500));
    QCOMPARE(window->contentArea()->minimumSize(), QSize(64, 64));
    QCOMPARE(window->contentArea()->maximumSize(), QSize(32000, 32000));
    // The minimum and maximum sizes differ, so the frame can be resized even though the maximize
    // button is absent.
    QVERIFY(window->minimumSize() != window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->isModal());
    QCOMPARE(window->menuBar()->objectName(), QStringLiteral("MenuBar1"));
    QVERIFY(!window->contentArea()->autoFillBackground());
    // Centred on the screen.
    const QPoint offset =
        window->frameGeometry().center() - window->screen()->availableGeometry().center();
    // Near equality is accepted: a Manhattan distance below 40 pixels counts as centred. On
    // failure the message shows the offset.
    QVERIFY2(offset.manhattanLength() < 40,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
}

void HelpWndTest::textAreaKeepsItsPlaceWhenTheWindowIsResized_data() {
    QTest::addColumn<QSize>("contentSize");
    QTest::newRow("as built") << QSize(550, 500);
    QTest::newRow("enlarged") << QSize(800, 700);
    QTest::newRow("shrunk") << QSize(300, 200);
}

void HelpWndTest::textAreaKeepsItsPlaceWhenTheWindowIsResized() {
    QFETCH(QSize, contentSize);
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The menu bar's height is added so that the content area under it gets exactly contentSize.
    window->resize(contentSize + QSize(0, window->menuBar()->height()));

    // QTRY_COMPARE polls because the resize reaches the window through the event loop.
    QTRY_COMPARE(window->contentArea()->size(), contentSize);
    // The edit field's rectangle is the same in every row, even the shrunk 300 by 200 one, so it
    // does not follow the window's size.
    QCOMPARE(window->EditField1()->geometry(), QRect(-1, -1, 551, 498));
}

void HelpWndTest::showsTheHelpTextAsItsLines() {
    const QTextEdit* area = helpWnd::instance()->EditField1();
    const QString expected = helpFileAsParagraphs();
    QVERIFY(!expected.isEmpty());

    QCOMPARE(area->toPlainText(), expected);
    // The text shown and the text returned by helpWnd::helpText() must both equal the file's
    // contents.
    QCOMPARE(helpWnd::helpText(), expected);
    // The fixed block count and first block tie this test to the present help file.
    QCOMPARE(area->document()->blockCount(), 105);
    QCOMPARE(area->document()->firstBlock().text(), QStringLiteral("Ostrel"));
    QVERIFY(!area->toPlainText().contains(QStringLiteral("Error message")));
    // The area stays editable; tabInsertsNoTabCharacter checks how Tab behaves in it.
    QVERIFY(!area->isReadOnly());
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->lineWrapMode(), QTextEdit::WidgetWidth);
}

void HelpWndTest::onlyTheTitleIsBoldAndAllTextIsAtTheDefaultSize() {
    const QTextEdit* area = helpWnd::instance()->EditField1();
    const QFont systemDefault = QFontDatabase::systemFont(QFontDatabase::GeneralFont);

    // Only family and point size are compared with the system's general font, not the whole QFont.
    QCOMPARE(area->font().family(), systemDefault.family());
    QCOMPARE(area->font().pointSize(), systemDefault.pointSize());
    int boldCharacters = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const bool bold = format.fontWeight() >= QFont::Bold;
            // Each fragment of each block is checked: a fragment is bold exactly when it lies in
            // block 0, so the whole title is bold and nothing else is. On failure the message
            // names the fragment's text.
            QVERIFY2(bold == (block.blockNumber() == 0), qPrintable(fragment.fragment().text()));
            // No fragment sets its own point size, so all text takes the area's font size.
            QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
            if (bold)
                boldCharacters += fragment.fragment().length();
        }
    }
    // Six bold characters match the title "Ostrel" that showsTheHelpTextAsItsLines expects as
    // block 0.
    QCOMPARE(boldCharacters, 6);
}

void HelpWndTest::evidenceRatiosStartUnderTheirHeading() {
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextEdit* area = window->EditField1();
    const auto xAfterLastTab = [area](const QTextBlock& line) {
        QTextCursor cursor(line);
        // lastIndexOf gives -1 for a line without a tab. The position is then the line start, 0
        // past line.position().
        cursor.setPosition(line.position() + int(line.text().lastIndexOf(u'\t')) + 1);
        return area->cursorRect(cursor).x();
    };
    // Block 12 of the help text must be the heading of the evidence-ratio table.
    const QTextBlock heading = area->document()->findBlockByNumber(12);
    QCOMPARE(heading.text(), QStringLiteral("\u2206AIC\tEvidence Ratio"));
    const int headingX = xAfterLastTab(heading);
    // A cursor built from a block sits at its start, so this is the x where the difference column
    // begins.
    const int differenceX = area->cursorRect(QTextCursor(heading)).x();

    int rows = 0;
    for (QTextBlock row = heading.next(); row.isValid(); row = row.next()) {
        // Untabbed lines after the heading are skipped. The first 11 tabbed lines are taken as the
        // table's rows.
        if (!row.text().contains(u'\t'))
            continue;
        QCOMPARE(area->cursorRect(QTextCursor(row)).x(), differenceX);
        QCOMPARE(xAfterLastTab(row), headingX);
        ++rows;
        if (rows == 11)
            break;
    }
    // A table with fewer than 11 tabbed rows ends the loop early and fails here.
    QCOMPARE(rows, 11);
    // The ratio column must lie to the right of the difference column, not only line up with it.
    QVERIFY(headingX > differenceX);
}

void HelpWndTest::resultsStartUnderTheirHeadings_data() {
    QTest::addColumn<int>("rowLine");
    for (int line = 54; line <= 58; ++line)
        QTest::addRow("line %d", line) << line;
}

// In the window's proportional font, every cell of the results example starts where its heading
// does.
void HelpWndTest::resultsStartUnderTheirHeadings() {
    QFETCH(int, rowLine);
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QTextEdit* area = window->EditField1();
    const QTextBlock heading = area->document()->findBlockByNumber(51);
    QVERIFY(heading.text().startsWith(QStringLiteral("Model\t")));
    const QList<int> headingStarts = cellStarts(area, heading);
    QCOMPARE(headingStarts.size(), 5);
    // adjacent_find with greater_equal finds the first pair whose earlier start is not left of the
    // next. Finding none proves the five starts strictly increase.
    QVERIFY(std::adjacent_find(headingStarts.begin(), headingStarts.end(),
                               std::greater_equal<int>()) == headingStarts.end());
    // Each row must give the same number of cells, at the same x as the heading's.
    QCOMPARE(cellStarts(area, area->document()->findBlockByNumber(rowLine - 1)), headingStarts);
}

// A figure such as 0.61 in the reading of the example is never parted by a line break.
void HelpWndTest::aFigureInAParagraphStaysOnOneLine() {
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextEdit* area = window->EditField1();
    const QTextBlock reading = area->document()->findBlockByNumber(60);
    const qsizetype at = reading.text().indexOf(QStringLiteral("0.61"));
    // The figure must be found, and not at the very start of the paragraph.
    QVERIFY(at > 0);
    // At every width from narrow to wide, the figure's first and last characters share a line.
    for (int width = 200; width <= 550; width += 7) {
        // The widths run from 200 to 550 in steps of 7, which is 51 widths. The document's text
        // width is set from the viewport, and blockBoundingRect forces the block to be laid out,
        // so its QTextLayout lines are current when read.
        area->setFixedWidth(width);
        area->document()->setTextWidth(area->viewport()->width());
        area->document()->documentLayout()->blockBoundingRect(reading);
        const QTextLayout* layout = reading.layout();
        const int first = layout->lineForTextPosition(int(at)).lineNumber();
        // at + 3 is the last of the four characters of "0.61".
        const int last = layout->lineForTextPosition(int(at) + 3).lineNumber();
        QVERIFY2(first == last, qPrintable(QStringLiteral("parted at width %1").arg(width)));
    }
}

void HelpWndTest::tabInsertsNoTabCharacter() {
    helpWnd* window = helpWnd::instance();
    // The window must be active for the key click to reach the focused area.
    QVERIFY(activate(window));
    QTextEdit* area = window->EditField1();
    area->setFocus();
    const QString before = area->toPlainText();

    QTest::keyClick(area, Qt::Key_Tab);

    QCOMPARE(area->toPlainText(), before);
    // With tabChangesFocus set, Tab moves focus instead of typing, so the text stays as it was.
    QVERIFY(area->tabChangesFocus());
}

void HelpWndTest::closingItLeavesTheProgramRunning() {
    // The main window is created first so that the program has a window that must outlive the
    // Information window.
    ostrel::ControlWnd::instance();
    helpWnd* window = helpWnd::instance();
    // Both timers fire only inside the event loop started below. The window closes first, and 300
    // ms later exit code 7 ends the loop.
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });

    // Only the second timer ends the loop; closing the window quit nothing.
    QCOMPARE(runEventLoopUntilQuit(), 7);
    // After close, helpWnd::existing() reports no window, so closing removes the instance rather
    // than only hiding it.
    QVERIFY(!helpWnd::existing());
    QVERIFY(ostrel::ControlWnd::existing()->isVisible());
}

OSTREL_GUI_TEST(HelpWndTest);
#include "HelpWndTest.moc"
