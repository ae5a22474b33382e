// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/ReportTime.h"

#include <cctype>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace ostrel {
namespace {

std::function<std::time_t()>& fixedClock() {
    static std::function<std::time_t()> current;
    return current;
}

std::string put(const std::tm& when, const std::string& pattern, const std::locale& locale) {
    std::ostringstream text;
    text.imbue(locale);
    text << std::put_time(&when, pattern.c_str());
    return std::move(text).str();
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A time of day whose hour, minute and second are told apart by their digits.
struct Probe {
    std::tm when;
    std::string_view hour24, hour12, minutes, seconds;
};

constexpr std::tm timeOfDay(int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = 101; // 3 February 2001, a Saturday
    when.tm_mon = 1;
    when.tm_mday = 3;
    when.tm_wday = 6;
    when.tm_yday = 33;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

const Probe kAfternoon{timeOfDay(13, 47, 58), "13", "01", "47", "58"};
const Probe kMorning{timeOfDay(9, 5, 2), "09", "09", "05", "02"};

// Where the digits `digits` stand once in `text` as a number of their own.
std::optional<std::size_t> findNumber(const std::string& text, std::string_view digits) {
    std::optional<std::size_t> found;
    for (std::size_t at = text.find(digits); at != std::string::npos;
         at = text.find(digits, at + 1)) {
        const std::size_t end = at + digits.size();
        if ((at > 0 && isDigit(text[at - 1])) || (end < text.size() && isDigit(text[end])))
            continue;
        if (found)
            return std::nullopt;
        found = at;
    }
    return found;
}

// `full`, a time written with seconds, without them: with the mark that joins them to the
// minutes ("13:47:58" gives "13:47") or with the unit that follows them ("13時47分58秒" gives
// "13時47分"). Nothing when the seconds cannot be found.
std::optional<std::string> withoutSeconds(std::string full, const Probe& probe) {
    const std::optional<std::size_t> at = findNumber(full, probe.seconds);
    if (!at)
        return std::nullopt;
    std::size_t first = *at;
    std::size_t last = *at + probe.seconds.size();
    if (last < full.size() && !isSpace(full[last])) {
        while (last < full.size() && !isSpace(full[last]) && !isDigit(full[last]))
            ++last;
    } else {
        while (first > 0 && !isSpace(full[first - 1]) && !isDigit(full[first - 1]))
            --first;
    }
    full.erase(first, last - first);
    while (!full.empty() && isSpace(full.back()))
        full.pop_back();
    return full;
}

// The strftime pattern that writes `text`, a time without seconds written for the probe.
std::optional<std::string> patternOf(const std::string& text, const Probe& probe,
                                     const std::string& dayPeriod) {
    std::string pattern;
    for (std::size_t at = 0; at < text.size();) {
        if (isDigit(text[at])) {
            std::size_t end = at;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            const std::string_view number = std::string_view(text).substr(at, end - at);
            if (number == probe.hour24)
                pattern += "%H";
            else if (number == probe.hour12)
                pattern += "%I";
            else if (number == probe.minutes)
                pattern += "%M";
            else
                return std::nullopt;
            at = end;
        } else if (!dayPeriod.empty() && text.compare(at, dayPeriod.size(), dayPeriod) == 0) {
            pattern += "%p";
            at += dayPeriod.size();
        } else {
            pattern += text[at] == '%' ? "%%" : std::string(1, text[at]);
            ++at;
        }
    }
    return pattern;
}

// The locale's time form without its seconds, as a strftime pattern: "%H:%M" where the locale
// writes "%H:%M:%S", "%I:%M %p" for "%I:%M:%S %p". A form whose parts cannot be told apart
// keeps its seconds: the whole "%X".
std::string shortTimePattern(const std::locale& locale) {
    const std::optional<std::string> text =
        withoutSeconds(put(kAfternoon.when, "%X", locale), kAfternoon);
    const std::optional<std::string> pattern =
        text ? patternOf(*text, kAfternoon, put(kAfternoon.when, "%p", locale)) : std::nullopt;
    if (!pattern)
        return "%X";
    // The same pattern must write a morning time as the locale does.
    const std::optional<std::string> morning =
        withoutSeconds(put(kMorning.when, "%X", locale), kMorning);
    if (!morning || put(kMorning.when, *pattern, locale) != *morning)
        return "%X";
    return *pattern;
}

std::locale userTimeLocale() {
    try {
        return std::locale(std::locale::classic(), "", std::locale::time);
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

} // namespace

ReportTime ReportTime::now() {
    const std::function<std::time_t()>& fixed = fixedClock();
    return at(fixed ? fixed() : std::time(nullptr), userTimeLocale());
}

ReportTime ReportTime::at(std::time_t when, const std::locale& locale) {
    // Taken at once: localtime's result lives in storage that the next call overwrites. A time
    // it cannot convert is written as the start of 1900 rather than not at all.
    const std::tm* converted = std::localtime(&when);
    const std::tm local = converted ? *converted : std::tm{};
    return {put(local, "%x", locale), put(local, shortTimePattern(locale), locale)};
}

void ReportTime::setClock(std::function<std::time_t()> clock) {
    fixedClock() = std::move(clock);
}

} // namespace ostrel
