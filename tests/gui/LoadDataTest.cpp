// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "WorkedExampleReport.h"
#include "app/QtDesktop.h"
#include "cli/ReportCommand.h"
#include "messages/Messages.h"
#include "ui/ControlWnd.h"
#include "writing/ReportTime.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <ctime>
#include <fcntl.h>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using ostrel::ControlWnd;

// The Load Data button: the count check and its messages, the file dialog, refused files and
// the report appended to the results area.
class LoadDataTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void emptyCountShowsTheFirstMessage();
    void countOutsideTwoToNinetyNineIsRefused_data();
    void countOutsideTwoToNinetyNineIsRefused();
    void cancellingTheDialogChangesNothing();
    void aFileThatDoesNotExistEndsSilently();
    void refusedFileLeavesTheResultsAreaAsItWas_data();
    void refusedFileLeavesTheResultsAreaAsItWas();
    void noLowAicShowsTheThirdMessage();
    void aQuotedFieldShowsAsTypedNotAsMarkup();
    void workedExampleGivesTheDocumentedRows();
    void countOfTwoReadsTheFirstTwoModels();
    void countOfNinetyNineIsAccepted();
    void secondLoadAppendsASecondReport();
    void reportGoesAfterTextAlreadyInTheArea();
    void reportCopiesOutAsPlainLines();
    void anErrorInTheCommandIsReportedAndTheWindowCarriesOn();
    void aPipeOrADeviceIsRefusedUnread_data();
    void aPipeOrADeviceIsRefusedUnread();
    void theNewReportIsInView_data();
    void theNewReportIsInView();
    void theDateLineIsOstrelReportsInEveryLocale_data();
    void theDateLineIsOstrelReportsInEveryLocale();

private:
    ControlWnd* windowWithCount(const QString& count);
    void pressLoadData(ControlWnd* window);
    QString writeFile(const QString& name, const QByteArray& content);

    // Holds the files the tests write. Its own path also serves as the folder that a load must
    // refuse.
    QTemporaryDir folder_;
};

namespace {

const QString kNoCount = QString::fromStdString(ostrel::messages::kNoCount.text());
const QString kBadCount = QString::fromStdString(ostrel::messages::kBadCount.text());
// The expected messages come from the message templates, so wording changes need no test edits.
// kNoLowAic fills its "values" placeholder with "AIC".
const QString kNoLowAic =
    QString::fromStdString(ostrel::messages::kNoLowAic.text({{"values", "AIC"}}));
const QString kWorkedExample = QStringLiteral(OSTREL_EXAMPLES_DIR "/worked-example.txt");
// Text put in the results area beforehand. Refused loads must keep it, and accepted loads must add
// after it. It has no final newline.
const QString kNotes = QStringLiteral("earlier report\nkept");

// The worked example's report as the results area holds it, stamped like `shown`: lines end in
// LF there, CR LF in the golden file.
QString workedExampleReportLike(const QString& shown) {
    QString crLf = shown;
    // The shown text is given to the golden helper with CR LF line ends, like the golden file. The
    // result is turned back to LF so it compares with the area's text.
    crLf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return QString::fromStdString(ostrel::test::workedExampleReportDatedAs(crLf.toStdString()))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The worked example's five model rows, taken from the golden report.
QStringList workedExampleRows() {
    QStringList rows;
    for (const std::string& row : ostrel::test::workedExampleRows())
        rows.append(QString::fromStdString(row));
    return rows;
}

QStringList linesOf(const QTextEdit* area) {
    // split keeps empty parts, so text that ends in LF gives a final empty entry. That entry is
    // the "+ 1" in the line counts below.
    return area->toPlainText().split(QLatin1Char('\n'));
}

QString todayShort() {
    // The date as ReportTime formats it at this moment, used to check the report's date line.
    return QString::fromStdString(ostrel::ReportTime::now().dateText);
}

// Models M1 to M`count` with AIC values 301, 302, ...
QByteArray numberedModels(int count) {
    // Each line ends in CR LF. For example, numberedModels(2) gives "M1\t301\r\nM2\t302\r\n".
    QByteArray content;
    for (int model = 1; model <= count; ++model)
        content +=
            "M" + QByteArray::number(model) + "\t" + QByteArray::number(300 + model) + "\r\n";
    return content;
}

bool lineShowsWhole(const QTextEdit* area, int line) {
    QTextCursor cursor(area->document()->findBlockByNumber(line));
    // The rectangle of the cursor at the block's start, in viewport coordinates. The line counts
    // as whole when it lies between 0 and the viewport's height.
    const QRect where = area->cursorRect(cursor);
    return where.top() >= 0 && where.bottom() <= area->viewport()->height();
}

// The first line of `area` that its view shows whole.
int topLine(const QTextEdit* area) {
    // cursorForPosition at the viewport's top-left corner gives the top line, which may be partly
    // scrolled off. The loop then steps down to the first line shown whole.
    int line = area->cursorForPosition(QPoint(0, 0)).blockNumber();
    while (!lineShowsWhole(area, line))
        ++line;
    return line;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name_, value);
        // tzset makes the C library reread TZ at once, so local-time conversions follow the new
        // value.
        tzset();
    }
    ~ScopedVariable() {
        // The variable is restored to its old value if it had one, and removed otherwise. tzset
        // then rereads TZ again.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
        tzset();
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object. The string literals
    // at the call sites do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

ControlWnd* LoadDataTest::windowWithCount(const QString& count) {
    // Every test starts from the shared main window. It is activated so that clicks and focus
    // checks act on it, then its count field is set to `count`.
    ControlWnd* window = ControlWnd::instance();
    if (!activate(window))
        QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    window->pFld()->setText(count);
    return window;
}

void LoadDataTest::pressLoadData(ControlWnd* window) {
    // The Load Data button is the one calcBtn returns. A mouse click runs the same path a user's
    // press does.
    QTest::mouseClick(window->calcBtn(), Qt::LeftButton);
}

QString LoadDataTest::writeFile(const QString& name, const QByteArray& content) {
    // The file is created or overwritten in folder_, and its full path is returned for the file
    // dialog's answer.
    QFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        QTest::qFail(qPrintable(file.errorString()), __FILE__, __LINE__);
    file.write(content);
    return file.fileName();
}

void LoadDataTest::emptyCountShowsTheFirstMessage() {
    ControlWnd* window = windowWithCount(QString());
    window->TextField1()->setFocus();

    pressLoadData(window);

    // desktop() is the test desktop from GuiTest. takeMessages gives the messages shown since they
    // were last taken.
    QCOMPARE(desktop().takeMessages(), QStringList{kNoCount});
    // The no-count message names the accepted range and ends in CR LF.
    QVERIFY(kNoCount.endsWith(QStringLiteral("(2-99).\r\n")));
    // No dialog appears, so the count is checked before a file is asked for.
    QCOMPARE(desktop().fileDialogsShown(), 0);
    // Focus moves to the count field, although TextField1 had it.
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    QVERIFY(!window->ResultsFld()->isVisible());
}

void LoadDataTest::countOutsideTwoToNinetyNineIsRefused_data() {
    QTest::addColumn<QString>("count");
    QTest::newRow("1") << "1";
    QTest::newRow("0") << "0";
    // "00" is refused, although it is made of digits.
    QTest::newRow("00") << "00";
}

void LoadDataTest::countOutsideTwoToNinetyNineIsRefused() {
    QFETCH(QString, count);
    ControlWnd* window = windowWithCount(count);
    window->ResultsFld()->setPlainText(kNotes);
    window->ResultsFld()->setVisible(true);
    window->TextField1()->setFocus();

    pressLoadData(window);

    QCOMPARE(desktop().takeMessages(), QStringList{kBadCount});
    QCOMPARE(desktop().fileDialogsShown(), 0);
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    QCOMPARE(window->pFld()->text(), count);
    QCOMPARE(window->ResultsFld()->toPlainText(), kNotes);
    QVERIFY(window->ResultsFld()->isVisible());
}

void LoadDataTest::cancellingTheDialogChangesNothing() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    // nullopt answers the file dialog as if it were cancelled.
    desktop().answerFileDialog(std::nullopt);

    pressLoadData(window);

    QCOMPARE(desktop().fileDialogsShown(), 1);
    QCOMPARE(desktop().takeMessages(), QStringList());
    QVERIFY(!window->ResultsFld()->isVisible());
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
    QCOMPARE(window->pFld()->text(), QStringLiteral("5"));
}

void LoadDataTest::aFileThatDoesNotExistEndsSilently() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    // This path lies in the temporary folder and was never written.
    desktop().answerFileDialog(folder_.filePath(QStringLiteral("gone.txt")));

    pressLoadData(window);

    QCOMPARE(desktop().takeMessages(), QStringList());
    QVERIFY(!window->ResultsFld()->isVisible());
}

void LoadDataTest::refusedFileLeavesTheResultsAreaAsItWas_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedStart");

    QTest::newRow("fewer lines than the count")
        << "short.txt" << QByteArray("A1\t204\r\nA2\t202\r\n") << "short.txt: Line 3 is missing";
    QTest::newRow("a line without an AIC value")
        << "noaic.txt" << QByteArray("A1\t204\r\nA2\tn/a\r\nB1\t206\r\n")
        << "noaic.txt: Line 2 holds no AIC value";
    // An empty file name makes the test pass the temporary folder's own path as the file.
    QTest::newRow("a folder") << "" << QByteArray() << "Cannot open";
    // A comma used as the decimal mark gets its own message, which suggests the number written
    // with a point.
    QTest::newRow("a decimal comma")
        << "comma.txt" << QByteArray("A1\t204\r\nA2\t204,5\r\nB1\t206\r\n")
        << "comma.txt: Line 2 holds \"204,5\": write decimal numbers with a point and no "
           "thousands separator (204.5).";
    QTest::newRow("a thousands comma")
        << "thousands.txt" << QByteArray("A1\t1,204.5\r\nA2\t1202\r\nB1\t1206\r\n")
        << "thousands.txt: Line 1 holds \"1,204.5\": write decimal numbers with a point and no "
           "thousands separator (1204.5).";
    // A blank inside a number is not read as a thousands separator. It gets the general no-AIC
    // message, which quotes the field.
    QTest::newRow("a thousands blank")
        << "blank.txt" << QByteArray("A1\t1204\r\nA2\t1 204.5\r\nB1\t1206\r\n")
        << "blank.txt: Line 2 holds no AIC value (\"1 204.5\"). Check the data.";
    QTest::newRow("letters after the number")
        << "typo.txt" << QByteArray("A1\t204\r\nA2\t206\r\nB1\t202abc\r\n")
        << "typo.txt: Line 3 holds no AIC value (\"202abc\"). Check the data.";
    // Hexadecimal notation is refused like any other non-number.
    QTest::newRow("a hexadecimal number")
        << "hex.txt" << QByteArray("A1\t0x10\r\nA2\t202\r\nB1\t206\r\n")
        << "hex.txt: Line 1 holds no AIC value (\"0x10\"). Check the data.";
    // Read as it comes, the first line would be model "A1;204" with AIC 5.
    QTest::newRow("fields separated by semicolons")
        << "csv2.txt" << QByteArray("A1;204,5\r\nA2;202,1\r\nB1;206,0\r\n")
        << "csv2.txt: Line 1 seems to have its fields separated by semicolons (\"A1;204,5\"). "
           "Check the data.";
}

void LoadDataTest::refusedFileLeavesTheResultsAreaAsItWas() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedStart);
    // An empty fileName selects the folder itself; otherwise the content is written to a file
    // first.
    const QString file = fileName.isEmpty() ? folder_.path() : writeFile(fileName, content);
    ControlWnd* window = windowWithCount(QStringLiteral("3"));
    window->ResultsFld()->setPlainText(kNotes);
    window->ResultsFld()->setVisible(true);
    desktop().answerFileDialog(file);

    pressLoadData(window);

    const QStringList messages = desktop().takeMessages();
    QCOMPARE(messages.size(), 1);
    // Only the start is compared, and the whole message is printed on failure.
    QVERIFY2(messages.first().startsWith(expectedStart), qPrintable(messages.first()));
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    // The notes are untouched and the area stays visible.
    QCOMPARE(window->ResultsFld()->toPlainText(), kNotes);
    QVERIFY(window->ResultsFld()->isVisible());
    QVERIFY(window->isVisible());
}

void LoadDataTest::noLowAicShowsTheThirdMessage() {
    // With these two very large AIC values, the load ends in the no-low-AIC message instead of a
    // report.
    const QString file =
        writeFile(QStringLiteral("huge.txt"), "A1\t99999999999\r\nA2\t123456789012\r\n");
    ControlWnd* window = windowWithCount(QStringLiteral("2"));
    desktop().answerFileDialog(file);

    pressLoadData(window);

    QCOMPARE(desktop().takeMessages(), QStringList{kNoLowAic});
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    QVERIFY(!window->ResultsFld()->isVisible());
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
}

void LoadDataTest::aQuotedFieldShowsAsTypedNotAsMarkup() {
    const QString message = QStringLiteral("Line 1 holds no AIC value (\"<b>204</b>\").");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // Answered from inside the box's own event loop; were it missed, the watchdog closes the
    // box and fails the test.
    QTimer::singleShot(0, [&] {
        // The modal widget is the box opened by showMessage. Its text and format are read before
        // it is accepted, which ends the box's event loop.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            format = box->textFormat();
            box->accept();
        }
    });

    // A real QtDesktop, not the test desktop, so a real QMessageBox is shown.
    ostrel::QtDesktop().showMessage(nullptr, message);

    // Plain text keeps "<b>" visible as typed. With Qt::AutoText the box could take the string as
    // rich text.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, message);
}

void LoadDataTest::workedExampleGivesTheDocumentedRows() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    desktop().answerFileDialog(kWorkedExample);

    pressLoadData(window);

    QVERIFY(window->ResultsFld()->isVisible());
    const QString shown = window->ResultsFld()->toPlainText();
    // The golden report takes its date stamp from the shown text, so every other line must match
    // exactly.
    QCOMPARE(shown, workedExampleReportLike(shown));
    // The date line begins with "Date: ", today's date and two spaces.
    QVERIFY2(shown.startsWith(QStringLiteral("Date: ") + todayShort() + QStringLiteral("  ")),
             qPrintable(shown.left(40)));
    // Line ends in the area are LF only.
    QVERIFY(!shown.contains(QLatin1Char('\r')));
    QCOMPARE(desktop().takeMessages(), QStringList());
}

void LoadDataTest::countOfTwoReadsTheFirstTwoModels() {
    ControlWnd* window = windowWithCount(QStringLiteral("2"));
    desktop().answerFileDialog(kWorkedExample);

    pressLoadData(window);

    const QStringList lines = linesOf(window->ResultsFld());
    QCOMPARE(lines.size(), 14 + 1);
    QVERIFY(lines[6].startsWith(QStringLiteral("A1 ")));
    QVERIFY(lines[7].startsWith(QStringLiteral("A2 ")));
    QCOMPARE(lines[8], QString(50, QLatin1Char('=')));
}

void LoadDataTest::countOfNinetyNineIsAccepted() {
    // The file holds 120 models, so the rows are limited by the count of 99, not by the file's
    // length.
    const QString file = writeFile(QStringLiteral("many.txt"), numberedModels(120));
    ControlWnd* window = windowWithCount(QStringLiteral("99"));
    desktop().answerFileDialog(file);

    pressLoadData(window);

    const QStringList lines = linesOf(window->ResultsFld());
    QCOMPARE(lines.size(), 12 + 99 + 1);
    QVERIFY(lines[6].startsWith(QStringLiteral("M1 ")));
    QVERIFY(lines[6 + 98].startsWith(QStringLiteral("M99 ")));
}

void LoadDataTest::secondLoadAppendsASecondReport() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    // One dialog answer is queued for each press.
    desktop().answerFileDialog(kWorkedExample);
    desktop().answerFileDialog(kWorkedExample);

    pressLoadData(window);
    const QString first = window->ResultsFld()->toPlainText();
    pressLoadData(window);

    const QString both = window->ResultsFld()->toPlainText();
    QVERIFY(both.startsWith(first));
    const QStringList lines = both.split(QLatin1Char('\n'));
    // Each five-model report is 12 + 5 = 17 lines, so two reports and the final empty entry give
    // 35.
    QCOMPARE(lines.size(), 2 * 17 + 1);
    // The second report starts right after the two empty lines that end the first.
    QCOMPARE(lines.mid(15, 2), (QStringList{QString(), QString()}));
    QVERIFY(lines[17].startsWith(QStringLiteral("Date: ")));
    QCOMPARE(lines.mid(23, 5), workedExampleRows());
}

void LoadDataTest::reportGoesAfterTextAlreadyInTheArea() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    window->ResultsFld()->setPlainText(kNotes);
    desktop().answerFileDialog(kWorkedExample);

    pressLoadData(window);

    const QString text = window->ResultsFld()->toPlainText();
    // The report follows the notes with nothing added between them.
    QVERIFY2(text.startsWith(kNotes + QStringLiteral("Date: ")), qPrintable(text.left(40)));
    QVERIFY(window->ResultsFld()->isVisible());
}

void LoadDataTest::reportCopiesOutAsPlainLines() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    desktop().answerFileDialog(kWorkedExample);
    pressLoadData(window);

    window->ResultsFld()->selectAll();
    window->ResultsFld()->copy();

    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, window->ResultsFld()->toPlainText());
    QVERIFY(copied.contains(workedExampleRows().join(QLatin1Char('\n'))));
    // Copying must not carry U+2029 paragraph separators, which QTextCursor uses between blocks in
    // selected text.
    QVERIFY(!copied.contains(QChar::ParagraphSeparator));
}

void LoadDataTest::anErrorInTheCommandIsReportedAndTheWindowCarriesOn() {
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    // The dialog callback throws, so the command fails partway. Its exception text must reach the
    // user in one message.
    desktop().answerFileDialogWith(
        []() -> std::optional<QString> { throw std::runtime_error("disk on fire"); });

    pressLoadData(window);

    const QStringList messages = desktop().takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("disk on fire")),
             qPrintable(messages.first()));
    QVERIFY(window->isVisible());
    QVERIFY(!window->ResultsFld()->isVisible());
    // The window still works.
    desktop().answerFileDialog(kWorkedExample);
    // A second load after the error succeeds, so the error left nothing that blocks later loads.
    pressLoadData(window);
    QVERIFY(window->ResultsFld()->isVisible());
}

void LoadDataTest::aPipeOrADeviceIsRefusedUnread_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a device") << "device";
}

// A named pipe whose writer has sent fewer lines than the count and stays open would hold the
// window until the writer closed it; it is refused without being read.
void LoadDataTest::aPipeOrADeviceIsRefusedUnread() {
    QFETCH(QString, kind);
    // /dev/null is the device case. The pipe case replaces it with a FIFO in the temporary folder.
    QString file = QStringLiteral("/dev/null");
    int writer = -1;
    if (kind == QStringLiteral("pipe")) {
        file = folder_.filePath(QStringLiteral("models.fifo"));
        // The FIFO is made with mode 0600, readable and writable only by the test's user.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        // Read and write, so that opening never waits; one model of the three stays in it.
        writer = ::open(QFile::encodeName(file).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        // "A1\t204\n" is 7 bytes, one model line of the three the count asks for.
        QCOMPARE(::write(writer, "A1\t204\n", 7), 7);
    }
    ControlWnd* window = windowWithCount(QStringLiteral("3"));
    desktop().answerFileDialog(file);

    pressLoadData(window);

    // The writer is closed only after the press returns, so getting here shows the load did not
    // wait on the pipe.
    if (writer >= 0)
        ::close(writer);
    const QString name = QFileInfo(file).fileName();
    // The expected message is built from the same templates, with the file name without its folder
    // and the not-a-regular-file reason.
    QCOMPARE(desktop().takeMessages(),
             QStringList{QString::fromStdString(ostrel::messages::kCannotOpen.text(
                 {{"file", name.toStdString()},
                  {"reason", ostrel::messages::kNotARegularFile.text()}}))});
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    QVERIFY(!window->ResultsFld()->isVisible());
}

void LoadDataTest::theNewReportIsInView_data() {
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<int>("secondCount");
    QTest::newRow("a long report after a long one") << 60 << 40;
    QTest::newRow("a short report after a long one") << 60 << 2;
    QTest::newRow("a long report after a short one") << 2 << 60;
}

// After Load Data the view shows the new report from its date line on; a report shorter than
// the view shows whole, with the end of the text at the bottom of the view.
void LoadDataTest::theNewReportIsInView() {
    QFETCH(int, firstCount);
    QFETCH(int, secondCount);
    const QString file = writeFile(QStringLiteral("models.txt"), numberedModels(99));
    ControlWnd* window = windowWithCount(QString::number(firstCount));
    desktop().answerFileDialog(file);
    pressLoadData(window);
    window->pFld()->setText(QString::number(secondCount));
    desktop().answerFileDialog(file);

    pressLoadData(window);

    const QTextEdit* area = window->ResultsFld();
    // The first report fills 12 + firstCount lines, so the second starts there. A first count of
    // 60 puts the date line at block 72.
    const int dateLine = 12 + firstCount;
    QVERIFY(
        area->document()->findBlockByNumber(dateLine).text().startsWith(QStringLiteral("Date: ")));
    const QScrollBar* scrollBar = area->verticalScrollBar();
    // The text is longer than the view, so where the view stands matters.
    QVERIFY(scrollBar->maximum() > 0);
    QVERIFY2(lineShowsWhole(area, dateLine), qPrintable(QString::number(topLine(area))));
    // Unless the view is scrolled to the end, the date line is the top line. At the end, lines of
    // the first report may show above it.
    if (scrollBar->value() < scrollBar->maximum())
        QCOMPARE(topLine(area), dateLine);
    else
        QVERIFY(topLine(area) <= dateLine);
    // For the two-model report, the view shows the last line whole as well.
    if (secondCount == 2)
        QVERIFY(lineShowsWhole(area, area->document()->blockCount() - 1));
}

void LoadDataTest::theDateLineIsOstrelReportsInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dateLine");
    QTest::newRow("C") << "C"
                       << "Date: 12/13/26  14:05";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "Date: 12/13/2026  02:05 PM";
    QTest::newRow("de_DE") << "de_DE.UTF-8"
                           << "Date: 13.12.2026  14:05";
}

// At the same minute the window and ostrel-report write the same date line, the user's short
// date and short time.
void LoadDataTest::theDateLineIsOstrelReportsInEveryLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, dateLine);
    try {
        // std::locale throws runtime_error for a name the system does not provide. The row is then
        // skipped rather than failed.
        std::locale(locale.toStdString());
    } catch (const std::runtime_error&) {
        QSKIP(qPrintable(locale + QStringLiteral(" is not installed")));
    }
    // TZ set to UTC makes the fixed time give the same hour on every machine. LC_ALL applies the
    // row's locale to both the window and the command.
    const ScopedVariable timeZone("TZ", "UTC");
    const ScopedVariable localeName("LC_ALL", locale.toUtf8());
    ostrel::ReportTime::setClock([] { return std::time_t{1797170730}; }); // 13 Dec 2026 14:05:30
    ControlWnd* window = windowWithCount(QStringLiteral("5"));
    desktop().answerFileDialog(kWorkedExample);
    pressLoadData(window);
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    // The command-line report runs in-process on the same file, with empty input and captured
    // output.
    const int status = ostrel::ReportCommand::run({kWorkedExample.toStdString()}, in, out, err);
    // Once both reports are written, the clock is reset with an empty function.
    ostrel::ReportTime::setClock({});

    QCOMPARE(status, 0);
    // The command ends its lines in CR LF, so its first line is the text before the first CR LF.
    const QString commandLine =
        QString::fromStdString(out.str()).section(QStringLiteral("\r\n"), 0, 0);
    // The window's first line equals the command's, and both must equal the row's expected date
    // line.
    QCOMPARE(linesOf(window->ResultsFld()).first(), commandLine);
    QCOMPARE(commandLine, dateLine);
}

OSTREL_GUI_TEST(LoadDataTest);
#include "LoadDataTest.moc"
