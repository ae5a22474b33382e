// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace ostrel {

// What a shown name or field puts where it repairs a byte and where it cuts text short.
inline const std::string kFffd = "\xEF\xBF\xBD";
inline const std::string kEllipsis = "\xE2\x80\xA6";

} // namespace ostrel
