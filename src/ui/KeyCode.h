// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class QKeyEvent;

namespace ostrel {

// The character code by which the key handlers judge a key: the code of the first character of
// the key's text (0 when it has none), with the editing and navigation keys given the control
// codes Backspace 8, Tab 9, Return 13, Left 28, Right 29, Up 30, Down 31, Delete 127, and the
// other non-printing keys further control codes (Enter on the keypad 3, Escape 27, Home 1,
// End 4, Page Up 11, Page Down 12, Insert 5, function keys 16). A key that only modifies
// others (Shift, Control, Alt, ...) is no key press of its own and has no code.
std::optional<int> keyCode(const QKeyEvent& event);

} // namespace ostrel
