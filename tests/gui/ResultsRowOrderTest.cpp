// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "ui/ControlWnd.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <utility>

using ostrel::ControlWnd;

// The results area's rows read left to right, the name first and its figures after it in their
// columns, whatever characters or script the name is written in.
class ResultsRowOrderTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void aRowKeepsItsFiguresInPlace_data();
    void aRowKeepsItsFiguresInPlace();

private:
    const QTextDocument* resultsOfTwoModels(const QByteArray& firstName);

    QTemporaryDir folder_;
};

namespace {

// The first model's figures as the report writes them: AIC, difference, weight and ratio.
const QString kFigures =
    QStringLiteral("+218.446         0.0                   0.7311           1.0");
const QString kReplacement = QString(QChar(0xFFFD));

// Where the character at `position` of `block` is drawn: its line, then its distance from the
// left. Two characters in reading order have increasing places.
std::pair<int, qreal> placeOf(const QTextBlock& block, int position) {
    const QTextLine line = block.layout()->lineForTextPosition(position);
    return {line.lineNumber(), line.cursorToX(position)};
}

} // namespace

const QTextDocument* ResultsRowOrderTest::resultsOfTwoModels(const QByteArray& firstName) {
    QFile file(folder_.filePath(QStringLiteral("models.txt")));
    if (!file.open(QIODevice::WriteOnly))
        QTest::qFail(qPrintable(file.errorString()), __FILE__, __LINE__);
    file.write(firstName + "\t218.446\r\nB\t220.446\r\n");
    file.close();
    ControlWnd* window = ControlWnd::instance();
    if (!activate(window))
        QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    // A report loaded and cleared first: the area keeps its direction through Clear.
    for (const bool clear : {true, false}) {
        window->pFld()->setText(QStringLiteral("2"));
        desktop().answerFileDialog(file.fileName());
        QTest::mouseClick(window->calcBtn(), Qt::LeftButton);
        if (clear)
            QTest::mouseClick(window->clearBtn(), Qt::LeftButton);
    }
    return window->ResultsFld()->document();
}

void ResultsRowOrderTest::aRowKeepsItsFiguresInPlace_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ordinary") << QByteArray("A1") << QStringLiteral("A1");
    QTest::newRow("right-to-left override inside")
        << QByteArray("ab\u202Ecd") << QStringLiteral("ab") + kReplacement + QStringLiteral("cd");
    QTest::newRow("override closed by its pop")
        << QByteArray("\u202Eevil\u202C") << kReplacement + QStringLiteral("evil") + kReplacement;
    QTest::newRow("right-to-left isolate left open")
        << QByteArray("\u2067ab") << kReplacement + QStringLiteral("ab");
    QTest::newRow("right-to-left mark")
        << QByteArray("\u200Fab") << kReplacement + QStringLiteral("ab");
    QTest::newRow("line separator")
        << QByteArray("ab\u2028cd") << QStringLiteral("ab") + kReplacement + QStringLiteral("cd");
    // A name written right to left is isolated, between U+2068 and U+2069.
    QTest::newRow("Hebrew") << QByteArray("\u05DE\u05D5\u05D3\u05DC")
                            << QStringLiteral("\u2068\u05DE\u05D5\u05D3\u05DC\u2069");
    QTest::newRow("Arabic") << QByteArray("\u0646\u0645\u0648\u0630\u062C")
                            << QStringLiteral("\u2068\u0646\u0645\u0648\u0630\u062C\u2069");
    QTest::newRow("Latin and Hebrew")
        << QByteArray("x1 \u05D0") << QStringLiteral("\u2068x1 \u05D0\u2069");
    QTest::newRow("Hebrew cut to 8 characters")
        << QByteArray("\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8")
        << QStringLiteral("\u2068\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u2069");
}

void ResultsRowOrderTest::aRowKeepsItsFiguresInPlace() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    const QTextDocument* results = resultsOfTwoModels(name);

    const QTextBlock row = results->findBlockByNumber(6);
    results->documentLayout()->blockBoundingRect(row);
    const QString text = row.text();
    const int first = static_cast<int>(text.indexOf(kFigures));
    QVERIFY2(first > 0, qPrintable(text));
    // One line, as the ordinary name's row below it.
    QCOMPARE(row.layout()->lineCount(), row.next().layout()->lineCount());
    QCOMPARE(row.next().text().left(2), QStringLiteral("B "));
    // Every character of the figures right of the one before it, and the name's left of them.
    const std::pair<int, qreal> start = placeOf(row, first);
    for (int position = 0; position < first; ++position)
        QVERIFY2(placeOf(row, position) < start, qPrintable(QString::number(position)));
    for (int position = first; position < first + kFigures.size(); ++position)
        QVERIFY2(placeOf(row, position) < placeOf(row, position + 1),
                 qPrintable(QString::number(position)));
    QVERIFY2(text.startsWith(shown), qPrintable(text));
    // Two rows, each a line of its own in the text as it copies out.
    QCOMPARE(results->toPlainText().count(QLatin1Char('\n')), 14);
}

OSTREL_GUI_TEST(ResultsRowOrderTest);
#include "ResultsRowOrderTest.moc"
