// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/helpWnd.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>

using ostrel::ControlWnd;

// The main window's key filters, its Clear and Information buttons, buttons acting on mouse
// down only, and closing the window.
class ControlWndBehaviourTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void countFieldFilterByCode_data();
    void countFieldFilterByCode();
    void countFieldEmptiesTheResultsAreaOnEveryKey_data();
    void countFieldEmptiesTheResultsAreaOnEveryKey();
    void resultsAreaFilterByCode_data();
    void resultsAreaFilterByCode();
    void keysTypedIntoTheCountField_data();
    void keysTypedIntoTheCountField();
    void keysTypedIntoTheResultsArea_data();
    void keysTypedIntoTheResultsArea();
    void textThatBypassesKeyPressesIsFiltered_data();
    void textThatBypassesKeyPressesIsFiltered();
    void clearEmptiesAndHidesOnMouseDown();
    void clearInAFreshWindowOnlyMovesTheFocus();
    void informationPressedTwiceShowsOneWindowInFront();
    void buttonsDoNothingWhenActivatedWithoutTheMouse();
    void closingTheWindowEndsTheProgramWithStatusZero();

private:
    ControlWnd* windowShowingAReport();
};

namespace {

// A two-line report that stands in the results area; comparing against it shows whether an action
// left the area's text untouched.
const QString kReport = QStringLiteral("Date: today\nrows");

} // namespace

// Returns the main window with kReport in the results area and the area shown, so each test starts
// from a state where emptying or hiding the area can be seen.
ControlWnd* ControlWndBehaviourTest::windowShowingAReport() {
    ControlWnd* window = ControlWnd::instance();
    window->ResultsFld()->setPlainText(kReport);
    window->ResultsFld()->setVisible(true);
    return window;
}

// Each row pairs a character code with whether the count field's filter should let it through. The
// ten digits, Backspace, Tab, Left, Right and Delete pass. Every other listed code is refused,
// including slash (47) and colon (58), the neighbours just outside the digit range.
void ControlWndBehaviourTest::countFieldFilterByCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");

    // The %c in the row name prints the code as its character, so code 48 gives the row "digit 0".
    for (int digit = 48; digit <= 57; ++digit)
        QTest::addRow("digit %c", digit) << digit << true;
    QTest::newRow("Backspace") << 8 << true;
    QTest::newRow("Tab") << 9 << true;
    QTest::newRow("Left") << 28 << true;
    QTest::newRow("Right") << 29 << true;
    QTest::newRow("Delete") << 127 << true;
    QTest::newRow("no text") << 0 << false;
    QTest::newRow("Home") << 1 << false;
    QTest::newRow("keypad Enter") << 3 << false;
    QTest::newRow("End") << 4 << false;
    QTest::newRow("Page Up") << 11 << false;
    QTest::newRow("Return") << 13 << false;
    QTest::newRow("Escape") << 27 << false;
    QTest::newRow("Up") << 30 << false;
    QTest::newRow("Down") << 31 << false;
    QTest::newRow("space") << 32 << false;
    QTest::newRow("minus") << 45 << false;
    QTest::newRow("point") << 46 << false;
    QTest::newRow("slash, below the digits") << 47 << false;
    QTest::newRow("colon, above the digits") << 58 << false;
    QTest::newRow("A") << 65 << false;
    QTest::newRow("a") << 97 << false;
    QTest::newRow("e acute") << 0xE9 << false;
}

void ControlWndBehaviourTest::countFieldFilterByCode() {
    QFETCH(int, code);
    QFETCH(bool, passes);

    ControlWnd* window = ControlWnd::instance();

    // The key handler is expected to return true when it swallows a key, so the expected value is
    // the inverse of passes.
    QCOMPARE(window->pFld_KeyDown(code), !passes);
    // A refused key must beep exactly once, and a key that passes must not beep at all.
    QCOMPARE(desktop().takeBeeps(), passes ? 0 : 1);
}

// The rows cross accepted and refused keys with a shown or a hidden results area. Every key must
// empty the area, whatever the filter decides, and must leave its visibility as it was.
void ControlWndBehaviourTest::countFieldEmptiesTheResultsAreaOnEveryKey_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("areaShown");

    QTest::newRow("accepted digit, area shown") << 55 << true;
    QTest::newRow("refused letter, area shown") << 97 << true;
    QTest::newRow("accepted Backspace, area hidden") << 8 << false;
    QTest::newRow("refused Return, area hidden") << 13 << false;
}

void ControlWndBehaviourTest::countFieldEmptiesTheResultsAreaOnEveryKey() {
    QFETCH(int, code);
    QFETCH(bool, areaShown);

    ControlWnd* window = windowShowingAReport();
    // Replaces the visibility set by windowShowingAReport, so the hidden rows really start hidden.
    window->ResultsFld()->setVisible(areaShown);

    window->pFld_KeyDown(code);
    // Refused codes beep, and the count is taken here without being checked; these rows only judge
    // the results area.
    desktop().takeBeeps();

    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
    // Emptying the area must not change whether it is shown; a hidden area stays hidden and a
    // shown one stays shown.
    QCOMPARE(window->ResultsFld()->isVisible(), areaShown);
}

// The results area lets through more than the count field: Backspace, Tab, Return, space, point,
// the digits, Delete, and the stretch from colon (58) up to z (122). The refused rows are the
// other punctuation below the digits, the caret and paging codes, codes above z other than Delete,
// and non-ASCII characters.
void ControlWndBehaviourTest::resultsAreaFilterByCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");

    QTest::newRow("Backspace") << 8 << true;
    QTest::newRow("Tab") << 9 << true;
    QTest::newRow("Return") << 13 << true;
    QTest::newRow("space") << 32 << true;
    QTest::newRow("point") << 46 << true;
    QTest::newRow("digit 0") << 48 << true;
    QTest::newRow("digit 9") << 57 << true;
    QTest::newRow("colon") << 58 << true;
    QTest::newRow("at sign") << 64 << true;
    QTest::newRow("A") << 65 << true;
    QTest::newRow("Z") << 90 << true;
    QTest::newRow("left bracket") << 91 << true;
    QTest::newRow("grave accent") << 96 << true;
    QTest::newRow("a") << 97 << true;
    QTest::newRow("z, the last one through") << 122 << true;
    QTest::newRow("Delete") << 127 << true;
    QTest::newRow("no text") << 0 << false;
    QTest::newRow("Home") << 1 << false;
    QTest::newRow("keypad Enter") << 3 << false;
    QTest::newRow("End") << 4 << false;
    QTest::newRow("Page Up") << 11 << false;
    QTest::newRow("Page Down") << 12 << false;
    QTest::newRow("Escape") << 27 << false;
    QTest::newRow("Left") << 28 << false;
    QTest::newRow("Right") << 29 << false;
    QTest::newRow("Up") << 30 << false;
    QTest::newRow("Down") << 31 << false;
    QTest::newRow("exclamation mark") << 33 << false;
    QTest::newRow("percent sign") << 37 << false;
    QTest::newRow("left parenthesis") << 40 << false;
    QTest::newRow("plus sign") << 43 << false;
    QTest::newRow("comma") << 44 << false;
    QTest::newRow("minus") << 45 << false;
    QTest::newRow("slash") << 47 << false;
    QTest::newRow("left brace") << 123 << false;
    QTest::newRow("tilde") << 126 << false;
    QTest::newRow("code 128") << 128 << false;
    QTest::newRow("e acute") << 0xE9 << false;
    QTest::newRow("increment sign") << 0x2206 << false;
}

void ControlWndBehaviourTest::resultsAreaFilterByCode() {
    QFETCH(int, code);
    QFETCH(bool, passes);

    ControlWnd* window = windowShowingAReport();

    // As with the count field, the handler returns true for a key it refuses.
    QCOMPARE(window->ResultsFld_KeyDown(code), !passes);
    QCOMPARE(desktop().takeBeeps(), passes ? 0 : 1);
    // The filter itself never edits the text, whether a key passes or is refused; kReport must
    // stay as it was.
    QCOMPARE(window->ResultsFld()->toPlainText(), kReport);
}

// The rows send real key events. The text column is the character the event carries, and it is
// empty for keys that produce none. The field starts as "42" with the caret at its end. A digit
// passes without a beep but adds nothing, because the field holds at most two characters.
// Backspace removes the "2", leaving "4".
void ControlWndBehaviourTest::keysTypedIntoTheCountField_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedField");
    QTest::addColumn<int>("expectedBeeps");

    // The field holds "42" with the caret at its end.
    QTest::newRow("digit") << int(Qt::Key_7) << "7"
                           << "42" << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << "a"
                            << "42" << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                           << "42" << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << " "
                           << "42" << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r"
                            << "42" << 1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b"
                               << "4" << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << ""
                          << "42" << 0;
    // Up, Home and End are refused with a beep, while Left passes silently, matching the by-code
    // filter rows.
    QTest::newRow("Up") << int(Qt::Key_Up) << ""
                        << "42" << 1;
    QTest::newRow("Home") << int(Qt::Key_Home) << ""
                          << "42" << 1;
    QTest::newRow("End") << int(Qt::Key_End) << ""
                         << "42" << 1;
    // A modifier pressed on its own is no key press for the filter, so there is no beep and no
    // change.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << ""
                                 << "42" << 0;
}

void ControlWndBehaviourTest::keysTypedIntoTheCountField() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expectedField);
    QFETCH(int, expectedBeeps);

    ControlWnd* window = windowShowingAReport();
    // The window must be active so the key event goes to the focused field.
    QVERIFY(activate(window));
    window->pFld()->setFocus();
    // The text is set after the focus, and setText leaves the line edit's caret at the end of
    // "42".
    window->pFld()->setText(QStringLiteral("42"));

    // A Click sends a key press followed by its release.
    QTest::sendKeyEvent(QTest::Click, window->pFld(), Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(window->pFld()->text(), expectedField);
    QCOMPARE(desktop().takeBeeps(), expectedBeeps);
    // A modifier on its own is no key press; every other key empties the results area.
    const bool keyPressed = key != Qt::Key_Shift;
    QCOMPARE(window->ResultsFld()->toPlainText(), keyPressed ? QString() : kReport);
    // Typing into the count field empties the results area but never hides it.
    QVERIFY(window->ResultsFld()->isVisible());
}

// The area holds "ab" with the caret at position 1. The "\r" of Return becomes a paragraph break,
// which toPlainText reads back as "\n". Backspace removes the "a" before the caret, and Delete
// removes the "b" after it. Left is refused here, unlike in the count field.
void ControlWndBehaviourTest::keysTypedIntoTheResultsArea_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedArea");
    QTest::addColumn<int>("expectedBeeps");

    // The area holds "ab" with the caret between the two letters.
    QTest::newRow("letter") << int(Qt::Key_X) << "x"
                            << "axb" << 0;
    QTest::newRow("digit") << int(Qt::Key_5) << "5"
                           << "a5b" << 0;
    QTest::newRow("point") << int(Qt::Key_Period) << "."
                           << "a.b" << 0;
    QTest::newRow("space") << int(Qt::Key_Space) << " "
                           << "a b" << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r"
                            << "a\nb" << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b"
                               << "b" << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f"
                            << "a" << 0;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                           << "ab" << 1;
    QTest::newRow("comma") << int(Qt::Key_Comma) << ","
                           << "ab" << 1;
    QTest::newRow("percent") << int(Qt::Key_Percent) << "%"
                             << "ab" << 1;
    QTest::newRow("e acute") << int(Qt::Key_Eacute) << QString(QChar(0xE9)) << "ab" << 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << ""
                          << "ab" << 1;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << ""
                               << "ab" << 1;
}

void ControlWndBehaviourTest::keysTypedIntoTheResultsArea() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expectedArea);
    QFETCH(int, expectedBeeps);

    ControlWnd* window = windowShowingAReport();
    QVERIFY(activate(window));
    QTextEdit* area = window->ResultsFld();
    area->setPlainText(QStringLiteral("ab"));
    area->setFocus();
    // Places the caret between "a" and "b" by setting the cursor to position 1 and handing it back
    // to the area.
    QTextCursor caret = area->textCursor();
    caret.setPosition(1);
    area->setTextCursor(caret);

    QTest::sendKeyEvent(QTest::Click, area, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(area->toPlainText(), expectedArea);
    QCOMPARE(desktop().takeBeeps(), expectedBeeps);
    // A refused key must also leave the caret where it was, still at 1.
    if (expectedBeeps > 0)
        QCOMPARE(area->textCursor().position(), 1);
}

// The rows cover text that arrives without key presses, by drag and drop or by an input method
// commit, and each row runs once per way. When any character of the inserted text is refused, the
// whole text is refused with a single beep. For example, "4-" leaves the count field empty even
// though "4" is a digit, and "c,d" leaves the area at "ab".
void ControlWndBehaviourTest::textThatBypassesKeyPressesIsFiltered_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedBeeps");

    // The count field starts empty, the results area with "ab"; input is committed at the end.
    for (const bool dropped : {false, true}) {
        // The way the text arrives names each row, so the two runs of a case get distinct row
        // names.
        const char* way = dropped ? "dropped" : "input method";
        QTest::addRow("pFld, %s digits", way) << "pFld" << dropped << "42"
                                              << "42" << 0;
        QTest::addRow("pFld, %s accented letter", way)
            << "pFld" << dropped << QStringLiteral("\u00e9") << "" << 1;
        QTest::addRow("pFld, %s digit and minus", way) << "pFld" << dropped << "4-"
                                                       << "" << 1;
        QTest::addRow("ResultsFld, %s letters", way) << "ResultsFld" << dropped << "cd"
                                                     << "abcd" << 0;
        QTest::addRow("ResultsFld, %s dead-key letter", way)
            << "ResultsFld" << dropped << QStringLiteral("\u00ea") << "ab" << 1;
        QTest::addRow("ResultsFld, %s comma", way) << "ResultsFld" << dropped << "c,d"
                                                   << "ab" << 1;
    }
}

void ControlWndBehaviourTest::textThatBypassesKeyPressesIsFiltered() {
    QFETCH(QString, target);
    QFETCH(bool, dropped);
    QFETCH(QString, text);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedBeeps);
    ControlWnd* window = windowShowingAReport();
    QVERIFY(activate(window));
    // The target column picks the control; every row whose target is not "pFld" works on the
    // results area.
    const bool inField = target == QStringLiteral("pFld");
    if (!inField)
        window->ResultsFld()->setPlainText(QStringLiteral("ab"));
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget* control = inField ? static_cast<QWidget*>(window->pFld()) : window->ResultsFld();
    control->setFocus();
    // Calls the count field's end(bool) slot by name, so the caret sits after any text before the
    // input arrives.
    QMetaObject::invokeMethod(control, "end", Q_ARG(bool, false));
    if (!inField)
        window->ResultsFld()->moveCursor(QTextCursor::End);

    if (dropped) {
        QMimeData data;
        data.setText(text);
        // A QTextEdit takes drops on its viewport, while a QLineEdit takes them itself, so the
        // events go to whichever widget receives drops.
        QWidget* receiver = inField ? control : window->ResultsFld()->viewport();
        // Aims the drop 2 px inside the receiver's bottom-right corner, past any existing text, so
        // the dropped text goes at the end.
        const QPointF end(receiver->width() - 2, receiver->height() - 2);
        // Qt hands a drop to the control that took the drag when it entered.
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &enter);
        // The drop goes to the same receiver at the same point as the enter event before it.
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &drop);
    } else {
        // An input method event that carries only a commit string inserts that text at the caret,
        // like finished composition.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(control, &commit);
    }

    QCOMPARE(inField ? window->pFld()->text() : window->ResultsFld()->toPlainText(), expectedText);
    // A refused insertion beeps once, and one that passes does not beep.
    QCOMPARE(desktop().takeBeeps(), expectedBeeps);
    // As with typed keys, whatever reaches the count field empties the results area.
    if (inField)
        QCOMPARE(window->ResultsFld()->toPlainText(), QString());
}

void ControlWndBehaviourTest::clearEmptiesAndHidesOnMouseDown() {
    // The report is in place first, so the test can show that Clear empties the results area and
    // hides it.
    ControlWnd* window = windowShowingAReport();
    QVERIFY(activate(window));
    window->pFld()->setText(QStringLiteral("5"));
    // The focus is moved to the prompt first, so the later check shows that Clear moved it back to
    // the count field.
    window->TextField1()->setFocus();

    // The press alone clears; the release may come anywhere.
    QTest::mousePress(window->clearBtn(), Qt::LeftButton);

    // These checks come between press and release. The press alone must have emptied both fields,
    // hidden the area and focused the count field.
    QCOMPARE(window->pFld()->text(), QString());
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
    QVERIFY(!window->ResultsFld()->isVisible());
    QCOMPARE(QApplication::focusWidget(), window->pFld());
    // The release lands on the content area at (10, 10), away from the button, and must not bring
    // the area back.
    QTest::mouseRelease(window->contentArea(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!window->ResultsFld()->isVisible());
}

void ControlWndBehaviourTest::clearInAFreshWindowOnlyMovesTheFocus() {
    // A fresh window has nothing typed and no report, so Clear has nothing to empty.
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));
    window->TextField1()->setFocus();

    // A full click, both press and release, on the Clear button.
    QTest::mouseClick(window->clearBtn(), Qt::LeftButton);

    QCOMPARE(QApplication::focusWidget(), window->pFld());
    QCOMPARE(window->pFld()->text(), QString());
    QCOMPARE(window->ResultsFld()->toPlainText(), QString());
    QVERIFY(!window->ResultsFld()->isVisible());
    // Clear never touches the prompt's text.
    QCOMPARE(window->TextField1()->text(), QStringLiteral("Number of Models (2-99):"));
}

void ControlWndBehaviourTest::informationPressedTwiceShowsOneWindowInFront() {
    ControlWnd* window = ControlWnd::instance();
    QVERIFY(activate(window));

    QTest::mouseClick(window->helpBtn(), Qt::LeftButton);
    // A QPointer becomes null if the help window is deleted, so the later checks fail instead of
    // reading a dead object.
    QPointer<ostrel::helpWnd> first = ostrel::helpWnd::existing();
    QVERIFY(first);
    // Bringing the main window back to the front means the second press has to raise the existing
    // help window again.
    QVERIFY(activate(window));
    QTest::mouseClick(window->helpBtn(), Qt::LeftButton);

    // The second press reuses the first help window rather than making a new one.
    QCOMPARE(ostrel::helpWnd::existing(), first.data());
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts the top-level widgets that are help windows; exactly one may exist.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* widget) { return widget->inherits("ostrel::helpWnd"); }),
             1);
    QVERIFY(first->isVisible());
    // QTRY_COMPARE keeps polling until its timeout, because window activation arrives
    // asynchronously.
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
}

void ControlWndBehaviourTest::buttonsDoNothingWhenActivatedWithoutTheMouse() {
    ControlWnd* window = windowShowingAReport();
    // A count is typed in, so Load Data would have something to work on if it reacted.
    window->pFld()->setText(QStringLiteral("1"));

    // click() is what a keyboard activation or an accessibility action comes down to.
    for (QPushButton* button : {window->clearBtn(), window->helpBtn(), window->calcBtn()})
        button->click();
    // A right-button click counts as no activation either.
    QTest::mouseClick(window->clearBtn(), Qt::RightButton);

    // Nothing may have changed: the count and the report are kept, no help window exists, no file
    // dialog was shown, and no message appeared.
    QCOMPARE(window->pFld()->text(), QStringLiteral("1"));
    QCOMPARE(window->ResultsFld()->toPlainText(), kReport);
    QVERIFY(!ostrel::helpWnd::existing());
    QCOMPARE(desktop().fileDialogsShown(), 0);
    QCOMPARE(desktop().takeMessages(), QStringList());
}

void ControlWndBehaviourTest::closingTheWindowEndsTheProgramWithStatusZero() {
    ControlWnd* window = ControlWnd::instance();
    // A help window exists too, so closing the main window has to end the program even with
    // another top-level window open.
    ostrel::helpWnd::instance();
    // A zero-delay timer queues the close, so it runs only once the event loop started below is
    // running.
    QTimer::singleShot(0, window, [window] { window->close(); });

    // The event loop must quit with exit status 0.
    QCOMPARE(runEventLoopUntilQuit(), 0);
}

OSTREL_GUI_TEST(ControlWndBehaviourTest);
#include "ControlWndBehaviourTest.moc"
