/*
 * Holds a signed duration as a single 64-bit tick count, from which all parts and totals are
 * computed on request. The double factories pass through FromSeconds and share its rounding and
 * limits, while the integer constructors and the operators work on ticks directly. Nothing but the
 * tick count is stored, so spans built from different parts compare equal when their lengths
 * match.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

// A length of time in 100-nanosecond ticks. The parts (Days, Hours, ...) are the span's
// components as the game's duration texts use them: Hours is 0-23 within its day, and every part
// of a negative span is negative or zero.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // The parts need not be in their usual ranges: (0, 90, 0) reads back as Hours 1 and Minutes
    // 30. The 64-bit constants make each product 64-bit.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : _ticks(days * TicksPerDay + TimeSpan(hours, minutes, seconds).Ticks()) {}

    // Rounded to the nearest tick; NaN gives zero and values beyond the range saturate.
    static TimeSpan FromSeconds(double seconds);
    // 1500 ms becomes 1.5 s and then 15,000,000 ticks.
    static TimeSpan FromMilliseconds(double ms) { return FromSeconds(ms / 1000.0); }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Division truncates toward zero, so -90 minutes gives Hours -1 and Minutes -30. Even the
    // longest span has 10,675,199 days, which fits an int.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // The division drops the smaller units and the remainder drops whole days: 26 hours gives 2,
    // with Days giving 1.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The whole span in one unit, with its fraction: 90 minutes is 1.5 in TotalHours, where Hours
    // gives 1. Converting before dividing keeps that fraction.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(_ticks) / TicksPerMillisecond;
    }

    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { _ticks += other._ticks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan other) { _ticks -= other._ticks; return *this; }
    // Compares the tick counts and also supplies ==, so 60 minutes equals 1 hour.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

}  // namespace platform
