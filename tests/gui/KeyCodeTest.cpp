// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyCode.h"

#include "GuiTestRegistry.h"

#include <QKeyEvent>
#include <QTest>

using ostrel::keyCode;

// Translating Qt's key events into the codes that the key handlers judge keys by.
class KeyCodeTest : public QObject {
    Q_OBJECT

private slots:
    void translatesKeyEvents_data();
    void translatesKeyEvents();
};

namespace {
// Marks an empty optional from keyCode in the int column. -1 lies outside every code in the table.
constexpr int kNoCode = -1;
}

void KeyCodeTest::translatesKeyEvents_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Modifiers are kept as int in the table and turned back into Qt::KeyboardModifiers when the
    // event is built.
    const int none = Qt::NoModifier;
    // The editing keys the filters name, whatever text the platform sends with them.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    // Backspace, Tab, Return and Delete give their ASCII control codes 8, 9, 13 and 127.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << 9;
    // Shift+Tab arrives as Key_Backtab with no text, yet gives 9 like Tab.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << 9;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << 13;
    // The arrow keys send no text and map to 28 to 31 by key alone.
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << 28;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << "" << 29;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << "" << 30;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "" << 31;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "\x7f" << 127;
    // Delete gives 127 with or without text, so it is chosen by key.
    QTest::newRow("Delete, no text") << int(Qt::Key_Delete) << none << "" << 127;
    // Ctrl does not change an arrow's code.
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << "" << 28;
    // Other non-printing keys: control codes that neither filter lets through.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 3;
    // Keypad Enter, in the row above, gives 3 rather than Return's 13, although its text is "\r".
    // Escape gives 27, the code of its text.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    // Home, End, Page Up, Page Down and Insert send no text, yet each gets its own fixed code.
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << 1;
    QTest::newRow("End") << int(Qt::Key_End) << none << "" << 4;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << "" << 11;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << "" << 12;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << "" << 5;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << 16;
    // F1 and F12 share 16, so function keys are not told apart.
    QTest::newRow("F12") << int(Qt::Key_F12) << none << "" << 16;
    // Printable keys by the code of their first character.
    QTest::newRow("digit 0") << int(Qt::Key_0) << none << "0" << 48;
    QTest::newRow("digit 9") << int(Qt::Key_9) << none << "9" << 57;
    // The keypad modifier does not change a digit's code.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << 55;
    QTest::newRow("a") << int(Qt::Key_A) << none << "a" << 97;
    // The code follows the text, not the key: Shift+a gives 65, the code of "A".
    QTest::newRow("Shift+a") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << 65;
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << 32;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << 45;
    QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << none << "~" << 126;
    // Codes are Unicode code points, so é gives 0xE9.
    QTest::newRow("e acute") << int(Qt::Key_Eacute) << none << QString(QChar(0xE9)) << 0xE9;
    QTest::newRow("increment sign")
        << int(Qt::Key_unknown) << none << QString(QChar(0x2206)) << 0x2206;
    // A character outside the BMP arrives as a UTF-16 surrogate pair, yet its whole code point
    // 0x1F600 must come back, not the first 16-bit unit.
    QTest::newRow("character outside the BMP")
        << int(Qt::Key_unknown) << none << QString::fromUcs4(U"\U0001F600") << 0x1F600;
    // Only the first character counts: "xy" gives 120, the code of "x".
    QTest::newRow("first of several characters") << int(Qt::Key_unknown) << none << "xy" << 120;
    // Ctrl+B gives 2, the control character in its text.
    QTest::newRow("Ctrl+B as a control character")
        << int(Qt::Key_B) << int(Qt::ControlModifier) << "\x02" << 2;
    // A key with neither text nor a mapping gives 0, which differs from the empty optional of a
    // modifier key.
    QTest::newRow("key without text") << int(Qt::Key_VolumeUp) << none << "" << 0;
    // Modifier keys on their own are no key presses.
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << kNoCode;
    // Each modifier key alone gives an empty optional, which value_or turns into kNoCode.
    QTest::newRow("Control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "" << kNoCode;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << "" << kNoCode;
    QTest::newRow("AltGr") << int(Qt::Key_AltGr) << none << "" << kNoCode;
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << none << "" << kNoCode;
    QTest::newRow("Meta") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << "" << kNoCode;
}

void KeyCodeTest::translatesKeyEvents() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, expected);

    // The event is built, not sent, so no widget or focus is involved and the text is exactly the
    // table's.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const std::optional<int> code = keyCode(event);

    QCOMPARE(code.value_or(kNoCode), expected);
}

OSTREL_GUI_TEST(KeyCodeTest);
#include "KeyCodeTest.moc"
