// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "OstrelVersion.h"
#include "WorkedExampleReport.h"
#include "ui/BackdropCanvas.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/RoundRectangle.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

using ostrel::ControlWnd;

// The main window as it opens: window settings, the nine controls' kinds, places, stacking,
// fonts, texts, colours, visibility and the Tab cycle.
class ControlWndLayoutTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void windowIsAFixedSizeDocumentWindowWithTheMenuBar();
    void controlsStandInCreationOrderAtTheirPlaces_data();
    void controlsStandInCreationOrderAtTheirPlaces();
    void titlePictureLiesOverTheCreditLine();
    void fontsAfterTheOpenHandlers_data();
    void fontsAfterTheOpenHandlers();
    void promptShowsWhole();
    void reportLinesFitTheResultsArea();
    void captionsAreNotClipped_data();
    void captionsAreNotClipped();
    void textsAtStart();
    void coloursOfTextsAndBackgrounds();
    void onlyTheResultsAreaIsHidden();
    void tabKeepsTheFocusInTheCountField();
    void countFieldTakesAtMostTwoDigits_data();
    void countFieldTakesAtMostTwoDigits();
    void buttonsAreDefaultButtonsOutsideTheTabCycle();
    void resultsAreaScrollsVerticallyAndWraps();
    void screenReadersKnowEachControl_data();
    void screenReadersKnowEachControl();
    void thePromptLabelsTheCountField();
};

namespace {

// Finds a control by object name among the content area's direct children only, so widgets nested
// inside a control, such as a viewport, are never matched. It returns null when no child has that
// name.
QWidget* control(ControlWnd* window, const char* name) {
    return window->contentArea()->findChild<QWidget*>(QString::fromLatin1(name),
                                                      Qt::FindDirectChildrenOnly);
}

// Renders the widget into a pixmap with grab() and reads one pixel, in the widget's own
// coordinates.
QColor pixelAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

} // namespace

void ControlWndLayoutTest::windowIsAFixedSizeDocumentWindowWithTheMenuBar() {
    ControlWnd* window = ControlWnd::instance();
    // Waits until the window is on screen, so its sizes and rendered pixels are final.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->windowTitle(), QStringLiteral("Ostrel"));
    QCOMPARE(window->centralWidget(), window->contentArea());
    QCOMPARE(window->contentArea()->size(), QSize(700, 600));
    // The content area sits directly below the menu bar, starting at the bar's height.
    QCOMPARE(window->contentArea()->pos().y(), window->menuBar()->height());
    // Equal minimum and maximum sizes make the window fixed in size; the flags that follow give it
    // minimize and close buttons but no way to maximize or go full screen.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
    QCOMPARE(window->menuBar()->objectName(), QStringLiteral("MenuBar1"));
    // The menu bar is expected to hold three top-level actions.
    QCOMPARE(window->menuBar()->actions().size(), 3);
    // Where no control lies, the window is white.
    QCOMPARE(pixelAt(window->contentArea(), QPoint(10, 300)), QColor(Qt::white));
    // Two sample points away from every control, (10, 300) and (690, 590), must both show white.
    QCOMPARE(pixelAt(window->contentArea(), QPoint(690, 590)), QColor(Qt::white));
}

// Each row gives a control's object name, its class, its geometry in content-area coordinates and
// its index among the content area's children. The count field at y 141 and the prompt at y 144
// stand side by side on one line.
void ControlWndLayoutTest::controlsStandInCreationOrderAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("creationIndex");

    QTest::newRow("pFld") << "pFld"
                          << "QLineEdit" << QRect(220, 141, 50, 22) << 0;
    QTest::newRow("clearBtn") << "clearBtn"
                              << "QPushButton" << QRect(300, 531, 100, 50) << 1;
    QTest::newRow("helpBtn") << "helpBtn"
                             << "QPushButton" << QRect(554, 531, 100, 50) << 2;
    QTest::newRow("calcBtn") << "calcBtn"
                             << "QPushButton" << QRect(46, 530, 125, 50) << 3;
    QTest::newRow("ResultsFld") << "ResultsFld"
                                << "QTextEdit" << QRect(45, 187, 600, 325) << 4;
    QTest::newRow("Label1") << "Label1"
                            << "QLabel" << QRect(20, 70, 660, 20) << 5;
    QTest::newRow("TextField1") << "TextField1"
                                << "QLineEdit" << QRect(45, 144, 166, 22) << 6;
    QTest::newRow("Canvas1") << "Canvas1"
                             << "ostrel::BackdropCanvas" << QRect(225, 5, 250, 70) << 7;
    QTest::newRow("RoundRectangle1") << "RoundRectangle1"
                                     << "ostrel::RoundRectangle" << QRect(45, 170, 600, 5) << 8;
}

void ControlWndLayoutTest::controlsStandInCreationOrderAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(int, creationIndex);

    ControlWnd* window = ControlWnd::instance();
    const QList<QWidget*> controls =
        window->contentArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The content area must have exactly nine direct children, one for each row.
    QCOMPARE(controls.size(), 9);
    // The row's creationIndex picks the control from the children list, so each control must sit
    // at its place in that list.
    QWidget* found = controls.at(creationIndex);

    QCOMPARE(found->objectName(), name);
    // On failure, the actual class name is printed.
    QVERIFY2(found->inherits(kind.toLatin1()), found->metaObject()->className());
    QCOMPARE(found->geometry(), geometry);
}

void ControlWndLayoutTest::titlePictureLiesOverTheCreditLine() {
    ControlWnd* window = ControlWnd::instance();
    // Rows 70 to 74 belong to both; the canvas, created later, lies above the label.
    QCOMPARE(window->contentArea()->childAt(300, 72), window->Canvas1());
    // At row 80 only the label lies under the point; the canvas covers rows 5 to 74.
    QCOMPARE(window->contentArea()->childAt(300, 80), window->Label1());
}

// A pixelSize of -1 skips the size check for that row. Label1 and TextField1 carry the fonts their
// open handlers gave them.
void ControlWndLayoutTest::fontsAfterTheOpenHandlers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    // The layout's sizes are pixel sizes; the prompt's size is checked by promptShowsWhole.
    QTest::newRow("pFld") << "pFld" << 12 << false;
    QTest::newRow("clearBtn") << "clearBtn" << 12 << false;
    QTest::newRow("helpBtn") << "helpBtn" << 12 << false;
    QTest::newRow("calcBtn") << "calcBtn" << 12 << false;
    QTest::newRow("ResultsFld") << "ResultsFld" << 12 << false;
    QTest::newRow("Label1, 9 after opening") << "Label1" << 9 << false;
    QTest::newRow("TextField1, bold after opening") << "TextField1" << -1 << true;
}

void ControlWndLayoutTest::fontsAfterTheOpenHandlers() {
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    const QFont font = control(ControlWnd::instance(), qPrintable(name))->font();

    // Every control uses the family of the system's general font.
    QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    if (pixelSize > 0)
        QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
}

void ControlWndLayoutTest::promptShowsWhole() {
    const QLineEdit* prompt = ControlWnd::instance()->TextField1();
    // The system general font's real pixel size, resolved through QFontInfo, is the size the
    // prompt aims for.
    const int defaultSize =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).pixelSize();
    const int size = QFontInfo(prompt->font()).pixelSize();
    // Qt draws a line edit's text 2 px in from either side and keeps 1 px for the cursor.
    const int room = prompt->contentsRect().width() - 2 * 2 - 1;
    // Measures the prompt's text at a given pixel size, keeping the rest of its font.
    const auto width = [&](int pixels) {
        QFont font = prompt->font();
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(prompt->text());
    };

    // Logs the measurements, so a failure shows how close the fit was.
    qInfo("prompt: %d px wide at %d px (default %d px), room %d px", width(size), size, defaultSize,
          room);
    // For example, with a default of 13 px and a text that fits only at 12 px, size 12 passes
    // because width(13) exceeds the room.
    QVERIFY(width(size) <= room);
    // The default size, unless the prompt would not fit at it; then the largest that fits.
    QVERIFY(size <= defaultSize);
    QVERIFY(size == defaultSize || width(size + 1) > room);
}

void ControlWndLayoutTest::reportLinesFitTheResultsArea() {
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    // With a count of 5 and the file dialog answered with the worked example, pressing Load Data
    // fills the results area and shows it.
    window->pFld()->setText(QStringLiteral("5"));
    desktop().answerFileDialog(QStringLiteral(OSTREL_EXAMPLES_DIR "/worked-example.txt"));
    QTest::mouseClick(window->calcBtn(), Qt::LeftButton);
    QTextEdit* area = window->ResultsFld();
    QVERIFY(area->isVisible());
    const QFontMetrics metrics(area->font());
    // The room for a line is the viewport width less the document margin on both sides.
    const int room = area->viewport()->width() - 2 * int(area->document()->documentMargin());

    int widest = 0;
    for (QTextBlock line = area->document()->begin(); line.isValid(); line = line.next()) {
        // Blanks at a line's end never wrap it.
        const QString text = line.text().trimmed();
        widest = std::max(widest, metrics.horizontalAdvance(text));
        QVERIFY2(metrics.horizontalAdvance(text) <= room, qPrintable(text));
        // Each paragraph must lay out as exactly one line, so no line of the report wraps.
        QVERIFY2(line.layout()->lineCount() == 1, qPrintable(text));
    }
    // From here on the code only logs the widths of a 50-character "=" rule, the widest model row
    // and the widest line, to help read a failure; nothing here is asserted.
    int widestRow = 0;
    for (const std::string& row : ostrel::test::workedExampleRows())
        widestRow =
            std::max(widestRow, metrics.horizontalAdvance(QString::fromStdString(row).trimmed()));
    qInfo("rule: %d px, widest model row: %d px, widest line: %d px, room: %d px",
          metrics.horizontalAdvance(QString(50, u'=')), widestRow, widest, room);
}

void ControlWndLayoutTest::captionsAreNotClipped_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("clearBtn") << "clearBtn";
    QTest::newRow("helpBtn") << "helpBtn";
    QTest::newRow("calcBtn") << "calcBtn";
    QTest::newRow("Label1") << "Label1";
}

void ControlWndLayoutTest::captionsAreNotClipped() {
    QFETCH(QString, name);
    const QWidget* widget = control(ControlWnd::instance(), qPrintable(name));
    const auto* button = qobject_cast<const QPushButton*>(widget);
    // Rows that are not buttons are read as labels; Label1 is the only such row.
    const QString text = button ? button->text() : qobject_cast<const QLabel*>(widget)->text();
    const QFontMetrics metrics(widget->font());
    int room = widget->contentsRect().width();
    // A button's text loses the style's button margin on both sides.
    if (button)
        room -= 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin);

    qInfo("%s: %d px wide, %d px high; room %d by %d px", qPrintable(name),
          metrics.horizontalAdvance(text), metrics.height(), room, widget->height());
    QVERIFY(metrics.horizontalAdvance(text) <= room);
    QVERIFY(metrics.height() <= widget->height());
}

void ControlWndLayoutTest::textsAtStart() {
    ControlWnd* window = ControlWnd::instance();

    QCOMPARE(window->pFld()->text(), QString());
    QCOMPARE(window->clearBtn()->text(), QStringLiteral("Clear"));
    QCOMPARE(window->helpBtn()->text(), QStringLiteral("Information"));
    QCOMPARE(window->calcBtn()->text(), QStringLiteral("Load Data"));
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
    QCOMPARE(window->TextField1()->text(), QStringLiteral("Number of Models (2-99):"));
    // The credit line names the maker given by kMakerName.
    QVERIFY(window->Label1()->text().contains(QString::fromUtf8(ostrel::kMakerName)));
    // Word wrap is off, so the credit line stays on one line.
    QVERIFY(!window->Label1()->wordWrap());

    QCOMPARE(window->pFld()->alignment(), Qt::AlignCenter);
    // The prompt's alignment only needs to include the left flag.
    QVERIFY(window->TextField1()->alignment().testFlag(Qt::AlignLeft));
    QCOMPARE(window->Label1()->alignment(), Qt::AlignCenter);
    // The prompt can be selected but not changed, and the credit line not even selected.
    QVERIFY(window->TextField1()->isReadOnly());
    QVERIFY(!window->TextField1()->hasFrame());
    // With no text interaction, the credit line can't be selected at all.
    QCOMPARE(window->Label1()->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!window->pFld()->isReadOnly());
    QVERIFY(window->pFld()->hasFrame());
    QVERIFY(!window->ResultsFld()->isReadOnly());
}

void ControlWndLayoutTest::coloursOfTextsAndBackgrounds() {
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    for (QWidget* field :
         {static_cast<QWidget*>(window->pFld()), static_cast<QWidget*>(window->TextField1())}) {
        // Both the count field and the prompt use black text on a white base.
        QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
    }
    QCOMPARE(window->Label1()->palette().color(QPalette::WindowText), QColor(0x3D, 0x00, 0x02));
    // The label fills no background of its own, so the white window shows behind it.
    QVERIFY(!window->Label1()->autoFillBackground());
    QCOMPARE(window->RoundRectangle1()->fillColor(), QColor(0x80, 0x00, 0x02));
    // The rule is drawn: dark red inside, a dark border on its long edges.
    QCOMPARE(pixelAt(window->RoundRectangle1(), QPoint(300, 2)), QColor(0x80, 0x00, 0x02));
    // Row 0 is the rule's top edge; a lightness below 40 out of 255 counts as dark.
    QVERIFY(pixelAt(window->RoundRectangle1(), QPoint(300, 0)).lightness() < 40);
}

void ControlWndLayoutTest::onlyTheResultsAreaIsHidden() {
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(window->isVisible());

    for (QWidget* widget :
         window->contentArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Among all nine controls, only the results area starts hidden.
        const bool shouldShow = widget != window->ResultsFld();
        QVERIFY2(widget->isVisible() == shouldShow, qPrintable(widget->objectName()));
    }
}

void ControlWndLayoutTest::tabKeepsTheFocusInTheCountField() {
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    // QTRY_COMPARE polls, because the focus arrives only after the window has been activated.
    QTRY_COMPARE(QApplication::focusWidget(), window->pFld());

    QTest::keyClick(window->pFld(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    // Backtab with Shift must not move the focus either.
    QTest::keyClick(window->pFld(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window->pFld());

    // Tab leaves the results area for the count field, the only stop of the cycle.
    window->ResultsFld()->show();
    window->ResultsFld()->setFocus();
    QTest::keyClick(window->ResultsFld(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    // Because Tab changes the focus in the results area, it inserts no tab character, and the area
    // stays empty.
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
}

void ControlWndLayoutTest::countFieldTakesAtMostTwoDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one digit") << "7"
                               << "7";
    QTest::newRow("two digits") << "42"
                                << "42";
    QTest::newRow("a third digit is refused") << "123"
                                              << "12";
}

void ControlWndLayoutTest::countFieldTakesAtMostTwoDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    // Types each character as its own key click; the third digit of "123" is refused because the
    // field takes at most two characters.
    QTest::keyClicks(window->pFld(), typed);

    QCOMPARE(window->pFld()->text(), expected);
    QCOMPARE(window->pFld()->maxLength(), 2);
    // Text that does not come from keys still has to be digits.
    window->pFld()->clear();
    // Inserting "4x" in code bypasses key presses; the whole text is refused, so not even the "4"
    // is kept. Unlike a refused key press, this must not beep.
    window->pFld()->insert(QStringLiteral("4x"));
    QCOMPARE(window->pFld()->text(), QString());
    QCOMPARE(desktop().takeBeeps(), 0);
}

void ControlWndLayoutTest::buttonsAreDefaultButtonsOutsideTheTabCycle() {
    ControlWnd* window = ControlWnd::instance();

    for (QPushButton* button : {window->clearBtn(), window->helpBtn(), window->calcBtn()}) {
        QVERIFY(button->isDefault());
        // With no focus policy, pressing a button never takes the focus away from the count field.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->isEnabled());
    }
    // Looks at every widget in the window, not only the content area's children.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Focus policies are bit flags; StrongFocus, for example, includes the TabFocus bit that
        // this line tests.
        const bool inTabCycle = widget->focusPolicy() & Qt::TabFocus;
        // The count field must be the only widget in the Tab cycle.
        QVERIFY2(inTabCycle == (widget == window->pFld()), qPrintable(widget->objectName()));
    }
}

void ControlWndLayoutTest::resultsAreaScrollsVerticallyAndWraps() {
    QTextEdit* area = ControlWnd::instance()->ResultsFld();

    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(area->tabChangesFocus());
    // The results area accepts rich text, and it is not read-only.
    QVERIFY(area->acceptRichText());
}

void ControlWndLayoutTest::screenReadersKnowEachControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    // The roles are stored as int, because the data column is typed int; they are compared back as
    // int.
    QTest::newRow("count field") << "pFld" << int(QAccessible::EditableText)
                                 << "Number of Models (2-99)";
    QTest::newRow("results area") << "ResultsFld" << int(QAccessible::EditableText) << "Results";
    QTest::newRow("title picture") << "Canvas1" << int(QAccessible::Graphic) << "Ostrel";
    QTest::newRow("prompt") << "TextField1" << int(QAccessible::StaticText)
                            << "Number of Models (2-99):";
    QTest::newRow("Load Data") << "calcBtn" << int(QAccessible::Button) << "Load Data";
    QTest::newRow("Clear") << "clearBtn" << int(QAccessible::Button) << "Clear";
    QTest::newRow("Information") << "helpBtn" << int(QAccessible::Button) << "Information";
}

void ControlWndLayoutTest::screenReadersKnowEachControl() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    ControlWnd* window = ControlWnd::instance();

    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(control(window, qPrintable(name)));

    QVERIFY(accessible);
    // The role and the accessible name must match the row.
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

// A screen reader reads the prompt with the count field, and the field says what it takes.
void ControlWndLayoutTest::thePromptLabelsTheCountField() {
    // Looks up the accessibility interfaces of both widgets, so the relation can be checked from
    // the prompt's side.
    ControlWnd* window = ControlWnd::instance();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window->pFld());
    QAccessibleInterface* prompt = QAccessible::queryAccessibleInterface(window->TextField1());

    // The prompt's Labelled relations list the widgets it labels; there must be exactly one, the
    // count field.
    const auto labelled = prompt->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), window->pFld());
    // The field's description must mention the range "2 to 99", and the whole description is
    // printed on failure.
    QVERIFY2(field->text(QAccessible::Description).contains(QStringLiteral("2 to 99")),
             qPrintable(field->text(QAccessible::Description)));
    // Still the read-only text field whose text can be selected.
    QVERIFY(window->TextField1()->isReadOnly());
}

OSTREL_GUI_TEST(ControlWndLayoutTest);
#include "ControlWndLayoutTest.moc"
