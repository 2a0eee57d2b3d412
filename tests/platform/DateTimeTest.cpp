/*
 * Pins down date arithmetic, the stored number format, ISO 8601 text and the clocks that turn UTC
 * into local time. Expected values are literal tick counts, where 10,000,000 ticks make a second
 * and tick 0 is the start of year 1. SettableClock supplies a fixed instant and UTC offset, so
 * results that involve local time don't depend on the machine. Only the end of the clock test
 * reads the real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/DateTime.hpp"
#include "platform/SettableClock.hpp"
#include "platform/SystemClock.hpp"

using platform::DateTime;
using platform::DateTimeKind;
using platform::SettableClock;
using platform::TimeSpan;

namespace {

const DateTime Utc2020(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);

}  // namespace

TEST(DateTime, CalendarDatesMapToTicksAndBack) {
    struct Case {
        int year, month, day, hour;
        std::int64_t ticks;
        int dayOfWeek;
    };
    // Weekdays count from Sunday as 0, so Wednesday 2020-01-01 is 3. The last row steps back from
    // the last tick of year 9999, 23:59:59.9999999, by 59 minutes 59 seconds and 9,999,999 ticks,
    // which lands on 23:00:00 exactly.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 1},
        {1970, 1, 1, 0, DateTime::UnixEpochTicks, 4},
        {2020, 1, 1, 0, 637134336000000000, 3},
        {2024, 2, 29, 12, 638448048000000000, 4},
        {9999, 12, 31, 23, DateTime::MaxTicks - (59 * 60 + 59) * 10'000'000LL - 9'999'999, 5},
    };
    for (const Case& c : cases) {
        const DateTime value(c.year, c.month, c.day, c.hour, 0, 0);
        EXPECT_EQ(value.Ticks(), c.ticks) << c.year;
        EXPECT_EQ(value.Year(), c.year);
        EXPECT_EQ(value.Month(), c.month);
        EXPECT_EQ(value.Day(), c.day);
        EXPECT_EQ(value.Hour(), c.hour);
        EXPECT_EQ(value.DayOfWeek(), c.dayOfWeek) << c.year;
    }
    // Create reports an impossible date by an empty result: 2023 has no 29 February, and hour 24
    // is out of range.
    EXPECT_FALSE(DateTime::Create(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::Create(2024, 1, 1, 24, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTime, ArithmeticIsInTicksAndSaturatesAtTheEnds) {
    // 90061.5 seconds are 86400 + 3600 + 60 + 1 + 0.5, so each component of the span reads 1 and
    // the milliseconds read 500. TotalSeconds gives the whole length, while the components give
    // only what is left after the larger units.
    const DateTime later = Utc2020.AddSeconds(90061.5);
    const TimeSpan span = later - Utc2020;
    EXPECT_EQ(span.TotalSeconds(), 90061.5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 500);
    // In a negative span each component carries the sign itself.
    EXPECT_EQ((Utc2020 - later).Minutes(), -1);
    EXPECT_EQ((Utc2020 - later).Seconds(), -1);
    EXPECT_LT(Utc2020, later);
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);

    // Results beyond either end stop at MaxTicks or 0 instead of wrapping. A NaN length becomes
    // zero ticks.
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).AddDays(2).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(Utc2020.AddDays(-1e9).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    // 25 hours are one day and one hour, so Hours gives the remainder 1.
    EXPECT_EQ(TimeSpan(25, 5, 0).Hours(), 1);
}

// The stored number keeps the ticks in its low 62 bits and the kind in the top two. A local time
// is stored as its UTC instant and turned back with the reading clock's offset, so the clock is
// part of both directions.
TEST(DateTime, StoredFormRoundTripsAndALocalTimeGivesNegativeText) {
    const SettableClock plusTwo(Utc2020, TimeSpan(2, 0, 0));
    const DateTime local = plusTwo.LocalNow();
    ASSERT_EQ(local.Kind(), DateTimeKind::Local);
    ASSERT_EQ(local.Hour(), 2);

    // Bit 63 over the UTC ticks: the text of a local time is negative.
    const std::string text = local.ToStoredText(plusTwo);
    // 02:00 local at offset +2 is 637134336000000000 ticks in UTC. With bit 63 set, the signed
    // value is that number minus 2^63, which is -8586237700854775808.
    EXPECT_EQ(text, "-8586237700854775808");
    const auto back = DateTime::FromStoredText(text, plusTwo);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->Ticks(), local.Ticks());

    // Read on a device five hours behind UTC, the same instant is its own local time.
    const SettableClock minusFive(Utc2020, TimeSpan(-5, 0, 0));
    EXPECT_EQ(DateTime::FromStoredText(text, minusFive)->ToIso8601(), "2019-12-31T19:00:00");

    // UTC is marked by bit 62: 2^62 + 637134336000000000 = 5248820354427387904. A time without a
    // kind sets neither bit and is stored as its bare ticks.
    EXPECT_EQ(Utc2020.ToStoredText(plusTwo), "5248820354427387904");
    EXPECT_EQ(DateTime::FromStoredText("5248820354427387904", plusTwo)->Kind(), DateTimeKind::Utc);
    const DateTime plain(2020, 1, 1);
    EXPECT_EQ(plain.ToStoredText(plusTwo), "637134336000000000");

    // The earliest local time wraps below zero in UTC and still comes back.
    const DateTime earliest(0, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(earliest.ToBinary(plusTwo), plusTwo)->Ticks(), 0);
    const DateTime precise = local.AddSeconds(0.1234567);
    EXPECT_EQ(DateTime::FromBinary(precise.ToBinary(plusTwo), plusTwo)->Ticks(), precise.Ticks());
}

TEST(DateTime, BadStoredTextIsRefused) {
    const SettableClock clock;
    // The twenty nines don't fit in 64 bits. The last number is 2^62 - 1: it fits and has no kind
    // bits, but its ticks lie beyond MaxTicks.
    for (const char* text : {"", " ", "abc", "12x", "1.5", "--5", "+", "0x10",
                             "99999999999999999999", "4611686018427387903"}) {
        EXPECT_FALSE(DateTime::FromStoredText(text, clock)) << '"' << text << '"';
    }
    // White space around a number is accepted, though white space alone is refused above.
    EXPECT_EQ(DateTime::FromStoredText(" 637134336000000000\n", clock)->Year(), 2020);
}

TEST(DateTime, Iso8601) {
    struct Case {
        const char* text;
        const char* printed;  // nullptr: refused
    };
    // An offset is applied and the result is UTC: 07:08:09+02:00 becomes 05:08:09Z. Text without a
    // zone prints without a Z. Half past midnight on the first day at +01:00 would fall before
    // year 1, so it is refused.
    const Case cases[] = {
        {"2024-03-05", "2024-03-05T00:00:00"},
        {"2024-03-05T07:08", "2024-03-05T07:08:00"},
        {"2024-03-05T07:08:09Z", "2024-03-05T07:08:09Z"},
        {"2024-03-05 07:08:09.25Z", "2024-03-05T07:08:09.25Z"},
        {"2024-03-05T07:08:09.1234567Z", "2024-03-05T07:08:09.1234567Z"},
        {"2024-03-05T07:08:09+02:00", "2024-03-05T05:08:09Z"},
        {"2024-03-05T00:30:00-0100", "2024-03-05T01:30:00Z"},
        {"0001-01-01T00:30:00+01:00", nullptr},
        {"2024-02-30", nullptr},
        {"2024-3-5", nullptr},
        {"2024-03-05T07", nullptr},
        {"2024-03-05T07:08:09.", nullptr},
        {"2024-03-05T07:08:09Zjunk", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::ParseIso8601(c.text);
        if (!c.printed) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->ToIso8601(), c.printed);
    }
}

TEST(Clock, SettableClockAndSystemClock) {
    SettableClock clock(Utc2020, TimeSpan(3, 0, 0));
    clock.AdvanceSeconds(61);
    EXPECT_EQ(clock.UtcNow().ToIso8601(), "2020-01-01T00:01:01Z");
    EXPECT_EQ(clock.LocalNow().ToIso8601(), "2020-01-01T03:01:01");
    // A local time given to Set is converted with the current offset: 12:00 at +3 is 09:00 UTC.
    // Changing the offset afterwards keeps that instant, so local time becomes 08:00.
    clock.Set(DateTime(2020, 6, 1, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow().ToIso8601(), "2020-06-01T09:00:00Z");
    clock.SetLocalOffset(TimeSpan(-1, 0, 0));
    EXPECT_EQ(clock.LocalNow().Hour(), 8);

    const platform::SystemClock system;
    // The two clocks are read at different moments, hence the tolerance of five seconds.
    EXPECT_NEAR(system.UtcNow().ToUnixSeconds(), static_cast<double>(std::time(nullptr)), 5.0);
    // One reading serves for both sides, so the local time and the offset belong to the same
    // instant.
    const DateTime now = system.UtcNow();
    EXPECT_EQ(system.ToLocal(now) - now, system.UtcOffset(now));
}
