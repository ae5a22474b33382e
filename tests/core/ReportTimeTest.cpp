// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/ReportTime.h"

#include "CaseName.h"

#include <ctime>
#include <gtest/gtest.h>
#include <locale>
#include <stdexcept>
#include <string>

namespace ostrel {
namespace {

// 13 December 2026, 14:05:30 and 09:07:59 local time, whatever the time zone.
std::time_t localTime(int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 13;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

struct LocaleCase {
    const char* locale;
    const char* date;
    const char* afternoon;
    const char* morning;
};

class ReportTimeTest : public testing::TestWithParam<LocaleCase> {};

// The short date is the locale's date form; the short time is its time form without the
// seconds, in twelve hours where the locale counts so.
TEST_P(ReportTimeTest, ShortDateAndTimeInTheLocalesForms) {
    const LocaleCase& param = GetParam();
    std::locale locale = std::locale::classic();
    try {
        locale = std::locale(param.locale);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << param.locale << " is not installed";
    }
    const ReportTime afternoon = ReportTime::at(localTime(14, 5, 30), locale);
    EXPECT_EQ(afternoon.dateText, param.date);
    EXPECT_EQ(afternoon.timeText, param.afternoon);
    EXPECT_EQ(ReportTime::at(localTime(9, 7, 59), locale).timeText, param.morning);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ReportTimeTest,
    testing::Values(LocaleCase{"C", "12/13/26", "14:05", "09:07"},
                    LocaleCase{"en_US.UTF-8", "12/13/2026", "02:05 PM", "09:07 AM"},
                    LocaleCase{"de_DE.UTF-8", "13.12.2026", "14:05", "09:07"}),
    test::namedBy([](const LocaleCase& param) { return test::phraseName(param.locale); }));

// The clock that tests set stands for the system's: now() is then that moment.
TEST(ReportTime, NowReadsTheClockThatIsSet) {
    ReportTime::setClock([] { return localTime(14, 5, 30); });
    const ReportTime now = ReportTime::now();
    ReportTime::setClock({});
    EXPECT_NE(now.dateText.find("13"), std::string::npos) << now.dateText;
    EXPECT_NE(now.dateText.find("26"), std::string::npos) << now.dateText;
    EXPECT_NE(now.timeText.find("05"), std::string::npos) << now.timeText;
    ReportTime::setClock([] { return localTime(14, 5, 30) - 2 * 365 * 86400; });
    const ReportTime earlier = ReportTime::now();
    ReportTime::setClock({});
    EXPECT_EQ(earlier.dateText.find("26"), std::string::npos) << earlier.dateText;
    EXPECT_NE(earlier.dateText.find("24"), std::string::npos) << earlier.dateText;
}

} // namespace
} // namespace ostrel
