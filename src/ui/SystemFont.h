// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QLineEdit;
class QString;

namespace ostrel {

// The platform's standard user-interface font at `size`, taken as pixels; 0 keeps the
// platform's default size.
QFont systemFont(int size = 0, bool bold = false);

// `font`, or the largest smaller pixel size of it at which `text` fits in `width` pixels.
QFont fittingFont(const QFont& font, const QString& text, int width);

// The pixels a frameless line edit has for its text without scrolling it.
int textRoom(const QLineEdit& field);

} // namespace ostrel
