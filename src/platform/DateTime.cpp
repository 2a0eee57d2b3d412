/*
 * Does calendar arithmetic on a single tick count and turns it into text or a stored 64-bit
 * integer and back. Dates become day numbers through DaysFromCivil, and the getters return through
 * CivilFromDays. Input takes one of two routes: the constructors and Add clamp to the calendar,
 * while Create, FromTicks and the readers built on them answer nullopt. A Clock is needed just for
 * the stored form, where local values are kept as UTC ticks and need the offset in both
 * directions.
 */
#include "platform/DateTime.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Clock.hpp"

namespace platform {
namespace {

constexpr std::int64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::uint64_t UtcFlag = 0x4000'0000'0000'0000;
constexpr std::uint64_t LocalFlag = 0x8000'0000'0000'0000;
// Local values near 0001-01-01 are stored as wrapped-around UTC ticks: raw ticks above this are
// read back as negative.
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000;
// 0001-01-01 counted from 1970-01-01.
constexpr std::int64_t DaysBeforeUnixEpoch = 719'162;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, which gives day 719162.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + DaysBeforeUnixEpoch;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days - DaysBeforeUnixEpoch + 719468;
    // Integer division truncates toward zero, so a negative z is shifted first to round the era
    // down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Taking out the leap days leaves 365 days a year. The last term matters on the final day of
    // an era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 0 to 9 are March to December; 10 and 11 are January and February, whose calendar year is
    // one higher.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

// A small cursor for the ISO-8601 reader.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos == text.size(); }
    // The '\0' at the end matches no digit or separator, so the parser needs no separate length
    // checks before reading.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> Digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = Peek();
            // Digits already read stay consumed on failure, so a caller has to give up rather than
            // try another form.
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            ++pos;
        }
        return value;
    }
};

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ClampTicks(ticks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _kind(kind) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // The year and month must be in range first, because DaysInMonth indexes its table by month.
    // 2023-02-31 becomes 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const TimeSpan time(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59));
    _ticks = DaysFromCivil(year, month, day) * TicksPerDay + time.Ticks();
}

std::optional<DateTime> DateTime::Create(int year, int month, int day, int hour, int minute,
                                         int second, int millisecond, DateTimeKind kind) {
    // This check comes before DaysInMonth, whose table lookup needs a month from 1 to 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const std::int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay +
                               TimeSpan(hour, minute, second).Ticks() +
                               millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return DateTime(UnixEpochTicks, kind).AddSeconds(seconds);
}

double DateTime::ToUnixSeconds() const {
    // The cast comes before the division, so fractions of a second are kept.
    return static_cast<double>(_ticks - UnixEpochTicks) / TicksPerSecond;
}

int DateTime::Year() const { return CivilFromDays(_ticks / TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / TicksPerDay).day; }

// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((_ticks / TicksPerDay + 1) % 7); }

int DateTime::DayOfYear() const {
    // The difference of day numbers is zero-based; adding 1 makes January 1 day 1.
    return static_cast<int>(_ticks / TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    // Saturate rather than overflow: both operands are far from the int64 limits except for
    // extreme spans.
    const std::int64_t delta = span.Ticks();
    // Comparing the span with the room left on each side avoids forming a sum that might overflow.
    // With _ticks at 5, a delta of -6 is below -5 and gives 0.
    if (delta > MaxTicks - _ticks) return DateTime(MaxTicks, _kind);
    if (delta < -_ticks) return DateTime(0, _kind);
    return DateTime(_ticks + delta, _kind);
}

std::int64_t DateTime::ToBinary(const Clock& clock) const {
    if (_kind == DateTimeKind::Local) {
        std::int64_t utcTicks = _ticks - clock.UtcOffset(*this).Ticks();
        // A negative count would spill into the flag bits. Local 0001-01-01 00:00 at offset +1h is
        // -36,000,000,000 UTC ticks; adding the ceiling brings it back into bits 0-61.
        if (utcTicks < 0) utcTicks += TicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | LocalFlag);
    }
    const std::uint64_t flags = _kind == DateTimeKind::Utc ? UtcFlag : 0;
    // MaxTicks is below 2^62, so the ticks never overlap the flags.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | flags);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data, const Clock& clock) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = data & TicksMask;
    // Bit 63 is tested first, so data with both flag bits set reads as Local.
    if (bits & LocalFlag) {
        // Only the last day below the ceiling counts as wrapped. That range lies far above
        // MaxTicks, so it cannot be confused with a real date.
        if (ticks > TicksCeiling - TicksPerDay) ticks -= TicksCeiling;
        // A local time may sit up to a day beyond the calendar in UTC terms.
        if (ticks < -TicksPerDay || ticks > MaxTicks + TicksPerDay) return std::nullopt;
        // The constructor clamps, so the offset is looked up at the nearest calendar end, while
        // the sum below uses the unclamped ticks. The -36,000,000,000 of the +1h example thus
        // returns to tick 0.
        const DateTime utc(ticks, DateTimeKind::Utc);
        return DateTime(ClampTicks(ticks + clock.UtcOffset(utc).Ticks()), DateTimeKind::Local);
    }
    const DateTimeKind kind = (bits & UtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return FromTicks(ticks, kind);
}

std::string DateTime::ToStoredText(const Clock& clock) const {
    return std::to_string(ToBinary(clock));
}

std::optional<DateTime> DateTime::FromStoredText(std::string_view text, const Clock& clock) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars rejects a leading plus, so one is dropped here. In "+-5" it stays, which
    // makes the parse fail instead of reading -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t data = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, data);
    // Requiring ptr to reach the end refuses trailing characters, as in "12a".
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return FromBinary(data, clock);
}

std::string DateTime::ToIso8601() const {
    char buffer[40];
    const TimeSpan time = TimeOfDay();
    const Civil date = CivilFromDays(_ticks / TicksPerDay);
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year,
                               date.month, date.day, time.Hours(), time.Minutes(), time.Seconds());
    std::string out(buffer, static_cast<std::size_t>(length));
    // The remainder is below 10,000,000 and so fits seven digits: 2,500,000 ticks print as
    // ".2500000", trimmed to ".25". Being nonzero, it stops the trimming before the dot.
    if (const auto fraction = static_cast<int>(_ticks % TicksPerSecond); fraction != 0) {
        length = std::snprintf(buffer, sizeof buffer, ".%07d", fraction);
        std::string digits(buffer, static_cast<std::size_t>(length));
        while (digits.back() == '0') digits.pop_back();
        out += digits;
    }
    if (_kind == DateTimeKind::Utc) out += 'Z';
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    Reader in{text};
    const auto year = in.Digits(4);
    if (!year || !in.Take('-')) return std::nullopt;
    const auto month = in.Digits(2);
    if (!month || !in.Take('-')) return std::nullopt;
    const auto day = in.Digits(2);
    if (!day) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    TimeSpan offset;
    if (in.Take('T') || in.Take('t') || in.Take(' ')) {
        const auto h = in.Digits(2);
        if (!h || !in.Take(':')) return std::nullopt;
        const auto m = in.Digits(2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (in.Take(':')) {
            const auto s = in.Digits(2);
            if (!s) return std::nullopt;
            second = *s;
            if (in.Take('.') || in.Take(',')) {
                int count = 0;
                // An eighth digit is left unread and makes the end-of-text check below refuse the
                // whole text.
                while (count < 7 && in.Peek() >= '0' && in.Peek() <= '9') {
                    fraction = fraction * 10 + (in.Peek() - '0');
                    ++in.pos;
                    ++count;
                }
                if (count == 0) return std::nullopt;
                // Scales the digits to ticks: ".25" reads as 25 with count 2, and five more
                // factors of ten make 2,500,000.
                for (; count < 7; ++count) fraction *= 10;
            }
        }
        if (in.Take('Z') || in.Take('z')) {
            kind = DateTimeKind::Utc;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            const int sign = in.Peek() == '-' ? -1 : 1;
            ++in.pos;
            const auto oh = in.Digits(2);
            if (!oh) return std::nullopt;
            int om = 0;
            if (!in.AtEnd()) {
                // The colon is optional, so "+05:30" and "+0530" read alike; "+05" skips this
                // block.
                in.Take(':');
                const auto m2 = in.Digits(2);
                if (!m2) return std::nullopt;
                om = *m2;
            }
            if (*oh > 14 || om > 59) return std::nullopt;
            // The sign goes on both parts, so "-05:30" becomes -5 hours and -30 minutes.
            offset = TimeSpan(sign * *oh, sign * om, 0);
            kind = DateTimeKind::Utc;
        }
    }
    if (!in.AtEnd()) return std::nullopt;

    // Create refuses fields that are two digits but not real, such as hour 24 or second 60. The
    // fraction is added afterwards because milliseconds are too coarse for it.
    const auto wall = Create(*year, *month, *day, hour, minute, second, 0, kind);
    if (!wall) return std::nullopt;
    // Subtracting the offset gives UTC: 01:00 at +02:00 is 23:00 the day before. FromTicks refuses
    // a result pushed off the calendar, such as 0001-01-01T00:00+01:00.
    const std::int64_t ticks = wall->Ticks() + fraction - offset.Ticks();
    return FromTicks(ticks, kind);
}

}  // namespace platform
