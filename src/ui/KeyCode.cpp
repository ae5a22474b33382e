// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyCode.h"

#include <QHash>
#include <QKeyEvent>

namespace ostrel {
namespace {

const QHash<int, int>& controlCodes() {
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
        {Qt::Key_Left, 28},     {Qt::Key_Right, 29},  {Qt::Key_Up, 30},       {Qt::Key_Down, 31},
        {Qt::Key_Delete, 127},  {Qt::Key_Enter, 3},   {Qt::Key_Escape, 27},   {Qt::Key_Home, 1},
        {Qt::Key_End, 4},       {Qt::Key_PageUp, 11}, {Qt::Key_PageDown, 12}, {Qt::Key_Insert, 5},
    };
    return codes;
}

bool isModifierOnly(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool isFunctionKey(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

} // namespace

std::optional<int> keyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (isModifierOnly(key))
        return std::nullopt;
    if (const auto code = controlCodes().constFind(key); code != controlCodes().constEnd())
        return *code;
    if (isFunctionKey(key))
        return 16;
    const QList<uint> characters = event.text().toUcs4();
    return characters.isEmpty() ? 0 : static_cast<int>(characters.first());
}

} // namespace ostrel
