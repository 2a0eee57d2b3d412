/*
 * Formats system-clock times as UTC text, for HTTP headers and for JSON fields, from one shared
 * split into calendar parts.
 */
#include "Clock.hpp"

#include <cstdio>
#include <ctime>

namespace orlo {

namespace {

std::tm UtcParts(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // The _r form fills the caller's own struct, so server threads formatting dates at once do not
    // share gmtime's static buffer.
    gmtime_r(&seconds, &parts);
    return parts;
}

} // namespace

std::string HttpDate(std::chrono::system_clock::time_point when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm t = UtcParts(when);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday % 7], t.tm_mday,
                  kMonths[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string IsoTimestamp(std::chrono::system_clock::time_point when) {
    const std::tm t = UtcParts(when);
    // The calendar parts stop at whole seconds, so the fraction comes from the original time: 1500
    // ms after the epoch leaves 500. Before 1970 the remainder can be negative and is printed as
    // 000.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(millis < 0 ? 0 : millis));
    return text;
}

} // namespace orlo
