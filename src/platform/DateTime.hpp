#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TimeSpan.hpp"

namespace platform {

class Clock;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A point on the calendar as 100-nanosecond ticks since 0001-01-01 00:00, with a kind that says
// whether the ticks are UTC, local wall time or unspecified. Comparison and differences look at
// the ticks only (a local and a UTC value are not converted first). Arithmetic saturates at
// 0001-01-01 and 9999-12-31 instead of failing.
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerDay;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside the calendar are clamped to its ends.
    DateTime(std::int64_t ticks, DateTimeKind kind);
    // Fields out of range are clamped (month to 1-12, day to the month's length, ...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Answers nullopt for a date that does not exist (2023-02-29, hour 24, year 0, ...).
    static std::optional<DateTime> Create(int year, int month, int day, int hour, int minute,
                                          int second, int millisecond, DateTimeKind kind);
    static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const { return DateTime(_ticks - _ticks % TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TicksPerDay); }
    double ToUnixSeconds() const;

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    // The stored form: bits 0-61 hold ticks, bit 62 marks a UTC value, bit 63 a local one. A
    // local value is stored as its UTC ticks with bit 63 set, so its decimal text is negative;
    // reading it converts back to local time with the clock's offset at that instant.
    std::int64_t ToBinary(const Clock& clock) const;
    static std::optional<DateTime> FromBinary(std::int64_t data, const Clock& clock);
    std::string ToStoredText(const Clock& clock) const;
    // Bad text (not a whole 64-bit decimal number, or ticks outside the calendar) is nullopt.
    static std::optional<DateTime> FromStoredText(std::string_view text, const Clock& clock);

    // "2024-03-05T07:08:09Z" for UTC, without the "Z" otherwise; a fraction of a second is
    // printed only when there is one (up to 7 digits).
    std::string ToIso8601() const;
    // Accepts "YYYY-MM-DD", optionally followed by "T" or a space and "hh:mm", ":ss", a fraction
    // of up to 7 digits, and "Z" or an offset "+hh:mm" / "-hhmm". With "Z" or an offset the result
    // is UTC; without, it is Unspecified (the caller decides what the wall time means).
    static std::optional<DateTime> ParseIso8601(std::string_view text);

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace platform
