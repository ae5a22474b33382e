// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpWnd.h"

#include "ContentArea.h"
#include "ControlWnd.h"
#include "GuiTest.h"

#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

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
    void closingItLeavesTheProgramRunning();
};

namespace {

QString helpFileAsParagraphs() {
    QFile file(QStringLiteral(OSTREL_HELP_TEXT_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void HelpWndTest::windowIsAResizableDocumentWindowNamedInfo() {
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(window->contentArea()->size(), QSize(550, 500));
    QCOMPARE(window->contentArea()->minimumSize(), QSize(64, 64));
    QCOMPARE(window->contentArea()->maximumSize(), QSize(32000, 32000));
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

    window->resize(contentSize + QSize(0, window->menuBar()->height()));

    QTRY_COMPARE(window->contentArea()->size(), contentSize);
    QCOMPARE(window->EditField1()->geometry(), QRect(-1, -1, 551, 498));
}

void HelpWndTest::showsTheHelpTextAsItsLines() {
    const QTextEdit* area = helpWnd::instance()->EditField1();
    const QString expected = helpFileAsParagraphs();
    QVERIFY(!expected.isEmpty());

    QCOMPARE(area->toPlainText(), expected);
    QCOMPARE(helpWnd::helpText(), expected);
    QCOMPARE(area->document()->blockCount(), 105);
    QCOMPARE(area->document()->firstBlock().text(), QStringLiteral("Ostrel"));
    QVERIFY(!area->toPlainText().contains(QStringLiteral("Error message")));
    QVERIFY(!area->isReadOnly());
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->lineWrapMode(), QTextEdit::WidgetWidth);
}

void HelpWndTest::onlyTheTitleIsBoldAndAllTextIsAtTheDefaultSize() {
    const QTextEdit* area = helpWnd::instance()->EditField1();
    const QFont systemDefault = QFontDatabase::systemFont(QFontDatabase::GeneralFont);

    QCOMPARE(area->font().family(), systemDefault.family());
    QCOMPARE(area->font().pointSize(), systemDefault.pointSize());
    int boldCharacters = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const bool bold = format.fontWeight() >= QFont::Bold;
            QVERIFY2(bold == (block.blockNumber() == 0), qPrintable(fragment.fragment().text()));
            QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
            if (bold)
                boldCharacters += fragment.fragment().length();
        }
    }
    QCOMPARE(boldCharacters, 6);
}

void HelpWndTest::evidenceRatiosStartUnderTheirHeading() {
    helpWnd* window = helpWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextEdit* area = window->EditField1();
    const auto xAfterLastTab = [area](const QTextBlock& line) {
        QTextCursor cursor(line);
        cursor.setPosition(line.position() + int(line.text().lastIndexOf(u'\t')) + 1);
        return area->cursorRect(cursor).x();
    };
    const QTextBlock heading = area->document()->findBlockByNumber(12);
    QCOMPARE(heading.text(), QStringLiteral("\u2206AIC\tEvidence Ratio"));
    const int headingX = xAfterLastTab(heading);
    const int differenceX = area->cursorRect(QTextCursor(heading)).x();

    int rows = 0;
    for (QTextBlock row = heading.next(); row.isValid(); row = row.next()) {
        if (!row.text().contains(u'\t'))
            continue;
        QCOMPARE(area->cursorRect(QTextCursor(row)).x(), differenceX);
        QCOMPARE(xAfterLastTab(row), headingX);
        ++rows;
        if (rows == 11)
            break;
    }
    QCOMPARE(rows, 11);
    QVERIFY(headingX > differenceX);
}

void HelpWndTest::tabInsertsNoTabCharacter() {
    helpWnd* window = helpWnd::instance();
    QVERIFY(activate(window));
    QTextEdit* area = window->EditField1();
    area->setFocus();
    const QString before = area->toPlainText();

    QTest::keyClick(area, Qt::Key_Tab);

    QCOMPARE(area->toPlainText(), before);
    QVERIFY(area->tabChangesFocus());
}

void HelpWndTest::closingItLeavesTheProgramRunning() {
    ostrel::ControlWnd::instance();
    helpWnd* window = helpWnd::instance();
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });

    // Only the second timer ends the loop; closing the window quit nothing.
    QCOMPARE(runEventLoopUntilQuit(), 7);
    QVERIFY(!helpWnd::existing());
    QVERIFY(ostrel::ControlWnd::existing()->isVisible());
}

OSTREL_GUI_TEST_MAIN(HelpWndTest)
#include "HelpWndTest.moc"
