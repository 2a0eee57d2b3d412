/*
 * Checks the text helpers for money, timers and durations, and the linear blend used by counters.
 * Most tests are tables of input and expected text, chosen at the points where rounding, a suffix
 * or a unit changes. The currency format is also compared with Literal, a slow scan of the suffix
 * table written out here, over random values and the neighbours of each power of ten. The helpers
 * need no scene, so the tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/NumberFormat.hpp"
#include "platform/TimeSpan.hpp"
#include "ui/GameAnims.hpp"
#include "ui/LerpNumbers.hpp"
#include "ui/Utilities.hpp"

namespace {

struct CurrencyCase {
    double value;
    const char* text;
};

// The value is rounded to hundredths, and only what is then above 1000 gets a suffix and two
// decimals. 12345678 takes M, 12.345678 becomes 12.35. Smaller values are shown whole, with halves
// going to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(NiceCurrencyFormat, ShortForms) {
    const CurrencyCase cases[] = {
        {999.5, "1000"},          // halfway to even
        {1000.0, "1000"},         // 1000 itself stays whole
        {1000.01, "1.00 K"},
        {1000.5, "1.00 K"},
        {1500000.0, "1.50 M"},
        {999999.99, "1,000.00 K"},  // suffix chosen before the quotient is formatted
        {12345678.0, "12.35 M"},
        {1e12, "1.00 T"},
        {1e14, "100.00 T"},
        {1e15, "1.00 aa"},
        {1e90, "1.00 az"},
        {1e93, "1.00 ba"},
        {1e305, "100.00 ds"},
        {1e306, "1.00 dt"},
        {DBL_MAX, "179.77 dt"},
        {2.5, "2"},
        {3.5, "4"},
        {1.0, "1"},
        {42.49, "42"},
        {999.99, "1000"},
        {999.999, "1000"},        // rounds to 1000.00, not above 1000
    };
    for (const CurrencyCase& c : cases) {
        EXPECT_EQ(Utilities::NiceCurrencyFormat(c.value, 2), c.text) << c.value;
    }
}

// The limit applies before rounding: 0.9999 would round to 1.00, but its logarithm is below 0, so
// the text is 0.
TEST(NiceCurrencyFormat, BelowOneNegativeAndNaNAreZero) {
    const double values[] = {0.4,  0.0, -0.0, 0.999, 0.9999, -5.0, -1e300, 5e-324,
                             std::nan(""), -std::numeric_limits<double>::infinity()};
    for (double value : values) EXPECT_EQ(Utilities::NiceCurrencyFormat(value, 2), "0") << value;
}

TEST(NiceCurrencyFormat, PositiveInfinityHasItsOwnText) {
    EXPECT_EQ(Utilities::NiceCurrencyFormat(std::numeric_limits<double>::infinity(), 2), "Infinity");
}

TEST(NiceCurrencyFormat, RoundArgumentIsIgnored) {
    for (int round : {0, 1, 5, -3}) EXPECT_EQ(Utilities::NiceCurrencyFormat(1500000.0, round), "1.50 M");
}

// The scan takes the first power that fits, so the table has to run from the largest to the
// smallest. It goes down in steps of 3 from 357 to 357 - 3 * 119 = 0.
TEST(NiceCurrencyFormat, SuffixTableFromTheTop) {
    const auto& pairs = Utilities::SuffixPairList();
    ASSERT_EQ(pairs.size(), 120u);
    std::string names;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].DecimalValue, 357 - 3 * static_cast<int>(i));
        if (i) names += ' ';
        names += pairs[i].SuffixName;
    }
    EXPECT_EQ(names,
              "eq ep eo en em el ek ej ei eh eg ef ee ed ec eb ea dt ds dr dq dp do dn dm dl dk dj di dh "
              "dg df de dd dc db da cz cy cx cw cv cu ct cs cr cq cp co cn cm cl ck cj ci ch cg cf ce cd "
              "cc cb ca bz by bx bw bv bu bt bs br bq bp bo bn bm bl bk bj bi bh bg bf be bd bc bb ba az "
              "ay ax aw av au at as ar aq ap ao an am al ak aj ai ah ag af ae ad ac ab aa T B M K ");
    // Equal addresses show that both calls return the same table.
    EXPECT_EQ(&pairs, &Utilities::SuffixPairList());  // built once
}

// The rule as written: scan the table from the top, divide by the parsed "1e<power>", format.
std::string Literal(double value) {
    const auto& pairs = Utilities::SuffixPairList();
    // From 1e16 on, neighbouring doubles are 2 or more apart, so there are no hundredths to round;
    // near the top of the range, value * 100 would also overflow.
    double rounded = std::fabs(value) < 1e16 ? std::nearbyint(value * 100.0) / 100.0 : value;
    double magnitude = std::log10(value);
    for (const auto& pair : pairs) {
        // Written as a negation so that NaN, the logarithm of a negative value, fails the test for
        // each entry and ends at "0". The logarithm of zero is minus infinity and ends there too.
        if (!(pair.DecimalValue <= magnitude)) continue;
        if (rounded > 1000.0) {
            // The logarithm of a finite double stays below 309, so the larger powers in the table
            // are passed over and the divisor remains finite.
            double divisor = std::strtod(("1e" + std::to_string(pair.DecimalValue)).c_str(), nullptr);
            return platform::FormatN(rounded / divisor, 2) + " " + pair.SuffixName;
        }
        // The value is at most 1000 here, so the cast to int cannot overflow.
        return std::to_string(static_cast<int>(std::nearbyint(rounded)));
    }
    return "0";
}

TEST(NiceCurrencyFormat, AgreesWithTheLiteralScanEverywhere) {
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-2, 308);
    for (int i = 0; i < 100000; ++i) {
        double value = mantissa(gen) * std::pow(10.0, exponent(gen));
        // A mantissa above 1.79 with exponent 308 overflows to infinity. Literal would then divide
        // infinity by infinity, so such values are left out.
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(Utilities::NiceCurrencyFormat(value, 2), Literal(value)) << value;
    }
    // Right at the powers of ten and their neighbours, where the logarithm decides the suffix.
    for (int p = 0; p <= 308; ++p) {
        double power = std::strtod(("1e" + std::to_string(p)).c_str(), nullptr);
        // The logarithm of the double just below 1e6 can round to 6, which selects M for a value
        // still under a million. Both sides must make that same choice.
        for (double v : {std::nextafter(power, 0.0), power, std::nextafter(power, DBL_MAX)}) {
            ASSERT_EQ(Utilities::NiceCurrencyFormat(v, 2), Literal(v)) << v;
        }
    }
}

struct TimeCase {
    float seconds;
    const char* format;
    const char* text;
};

// Digits are cut, not rounded: 59.9 s shows 00:59 and 1.0625 s ends in 062. Minutes do not roll
// over into hours, so 6005 s gives 100:05. Formats without minutes show only the seconds within
// the minute, 5 for 125.75 s.
TEST(FloatToTime, EveryFormat) {
    const TimeCase cases[] = {
        // 125.75 s: 2 min, 5 s, 7 tenths, 75 hundredths, 750 thousandths.
        {125.75f, "0:00.00", "2:05.75"},   {125.75f, "0:00.0", "2:05.7"},
        {125.75f, "0:00.000", "2:05.750"}, {125.75f, "#0:00.00", "2:05.75"},
        {125.75f, "#0:00.0", "2:05.7"},    {125.75f, "#0:00.000", "2:05.750"},
        {125.75f, "#0:00", "2:05"},        {125.75f, "#00:00", "02:05"},
        {125.75f, "00.00", "05:75"},       {125.75f, "00.000", "05:750"},
        {125.75f, "00.0", "05:7"},         {125.75f, "#0.0", "5:7"},
        {125.75f, "#00.000", "05:750"},
        // The timers of the game.
        {125.7f, "#00:00", "02:05"},       {125.7f, "#0:00", "2:05"},
        {59.9f, "#00:00", "00:59"},        {60.0f, "#0:00", "1:00"},
        {0.0f, "#00:00", "00:00"},         {3600.0f, "#0:00", "60:00"},
        {6005.0f, "#00:00", "100:05"},     {1.0625f, "0:00.000", "0:01.062"},
        {9.5f, "#0.0", "9:5"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Utilities::FloatToTime(c.seconds, c.format), c.text) << c.seconds << " " << c.format;
    }
}

// A format has to match as a whole: even a trailing space gives the error text.
TEST(FloatToTime, UnknownFormatIsError) {
    for (const char* format : {"", "mm:ss", "#0:00 ", "0:00.0000", "#000:00"}) {
        EXPECT_EQ(Utilities::FloatToTime(12.0f, format), "error") << format;
    }
}

// One duration with the text expected from each of the five helpers.
struct SpanCase {
    platform::TimeSpan span;
    const char* time2Digit;
    const char* hoursMinutes;
    const char* hoursMinutesSeconds;
    const char* daysHoursMinutesSeconds;
    const char* readableTime;
};

// The helpers differ in what they drop. The two-digit form leaves out the hours, so 2:03:04
// becomes 3:04, and the hour forms leave out whole days. The readable time turns days into hours,
// 12 * 24 = 288. Days appear in the longest form only from one day on, and the hours then get two
// digits.
TEST(DurationTexts, AllFive) {
    using platform::TimeSpan;
    const SpanCase cases[] = {
        {TimeSpan(0), "0:00", "0h:00m", "0h:00m:00s", "0h:00m:00s", "0:00:00"},
        {TimeSpan(2, 3, 4), "3:04", "2h:03m", "2h:03m:04s", "2h:03m:04s", "2:03:04"},
        {TimeSpan(1, 2, 3, 4), "3:04", "2h:03m", "2h:03m:04s", "1d:02h:03m:04s", "26:03:04"},
        // Hours are within the day: 25 h 5 min shows 1h:05m.
        {TimeSpan(25, 5, 0), "5:00", "1h:05m", "1h:05m:00s", "1d:01h:05m:00s", "25:05:00"},
        {TimeSpan(0, 59, 59), "59:59", "0h:59m", "0h:59m:59s", "0h:59m:59s", "0:59:59"},
        {TimeSpan(12, 0, 0, 9), "0:09", "0h:00m", "0h:00m:09s", "12d:00h:00m:09s", "288:00:09"},
    };
    for (const SpanCase& c : cases) {
        // Names the case in a failure message, since the five checks share one loop.
        SCOPED_TRACE(c.readableTime);
        EXPECT_EQ(Utilities::NiceReadableTime2Digit(c.span), c.time2Digit);
        EXPECT_EQ(Utilities::NiceReadableHoursMinutes(c.span), c.hoursMinutes);
        EXPECT_EQ(Utilities::NiceReadableHoursMinutesSeconds(c.span), c.hoursMinutesSeconds);
        EXPECT_EQ(Utilities::NiceReadableDaysHoursMinutesSeconds(c.span), c.daysHoursMinutesSeconds);
        EXPECT_EQ(Utilities::NiceReadableTime(c.span), c.readableTime);
    }
}

// The blend is a + (b - a) * t with no limit on t: 1.05 of the way from 0 to 100 is 105. It also
// runs downwards, 50 - 40 * 0.5 = 30.
TEST(CounterLerp, IsLinearAndMayOvershoot) {
    EXPECT_DOUBLE_EQ(GameAnims::lerp(10.0, 20.0, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(GameAnims::lerp(0.0, 100.0, 1.05), 105.0);
    EXPECT_DOUBLE_EQ(LerpNumbers::lerp(50.0, 10.0, 0.5), 30.0);
    EXPECT_DOUBLE_EQ(LerpNumbers::lerp(3.0, 7.0, 0.0), 3.0);
}

}  // namespace
