// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace ostrel {

// The platform's standard user-interface font at `points` points; 0 keeps its default size.
QFont systemFont(int points = 0, bool bold = false);

} // namespace ostrel
