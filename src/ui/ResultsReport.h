// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Statistics.h"

#include <filesystem>

class QTextEdit;

namespace ostrel {

// Appends the report of `set`, read from `file`, and its `statistics` after the text that `area`
// already holds. The report is stamped with the user's short date and time; its CR LF lines
// become the area's paragraphs, so they show as lines and copy out as plain text. The area is
// scrolled to show the new report's first lines.
void appendReport(QTextEdit* area, const ModelSet& set, const Statistics& statistics,
                  const std::filesystem::path& file);

} // namespace ostrel
