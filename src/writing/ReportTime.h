// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <functional>
#include <locale>
#include <string>

namespace ostrel {

// The date and the time a report is stamped with, in the user's short date and short time forms.
// The window and ostrel-report both take them from here, from the C++ library's locale data, so
// that at the same minute they write the same date line.
struct ReportTime {
    std::string dateText; // the locale's date form, as strftime's %x writes it
    std::string timeText; // the locale's time form without the seconds

    // Now, in the forms of the locale that the environment names for times (LC_ALL, LC_TIME,
    // LANG), or of the "C" locale when that one is not installed.
    static ReportTime now();
    // `when`, in local time, in `locale`'s forms.
    static ReportTime at(std::time_t when, const std::locale& locale);

    // Tests fix the clock with this; an empty function gives back the system's clock.
    static void setClock(std::function<std::time_t()> clock);
};

} // namespace ostrel
