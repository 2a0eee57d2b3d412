/*
 * Checks the number formatter in platform/NumberFormat.hpp: digit grouping, rounding, special
 * values, and its appending and buffer-writing forms. Fixed tables pin the cases worth reading by
 * eye, then a seeded random sweep compares FormatN with a reference built on snprintf. The
 * reference handles finite values only, so NaN and the infinities are covered by the first table
 * alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/NumberFormat.hpp"

namespace {

struct NCase {
    double value;
    int decimals;
    const char* text;
};

TEST(NumberFormat, FixedCultureExamples) {
    const double inf = std::numeric_limits<double>::infinity();
    const NCase cases[] = {
        {1000.0, 2, "1,000.00"},
        {0.0, 2, "0.00"},
        {12.345678, 2, "12.35"},
        {999.999, 2, "1,000.00"},            // rounding carries into a new group
        {1234567.891, 2, "1,234,567.89"},
        {100000.0, 2, "100,000.00"},
        {-1234.5, 1, "-1,234.5"},
        {123.0, 0, "123"},
        {0.001, 5, "0.00100"},
        {1e21, 2, "1,000,000,000,000,000,000,000.00"},  // beyond 64-bit integers
        {5e-324, 2, "0.00"},
        {1000.0, -1, "1,000"},               // decimals below 0 are taken as 0
        {std::nan(""), 2, "NaN"},
        {inf, 2, "\xE2\x88\x9E"},
        {-inf, 2, "-\xE2\x88\x9E"},
    };
    for (const NCase& c : cases) {
        EXPECT_EQ(platform::FormatN(c.value, c.decimals), c.text) << c.value << " N" << c.decimals;
    }
}

// Digits come from the exact binary value: exact halves go to the even digit, values that only
// look like halves go the way their binary value lies.
TEST(NumberFormat, RoundsTheExactValueHalfToEven) {
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to 0.12 and 0.38, the even
    // last digit. 2.675 is stored slightly below its decimal form and gives 2.67. A negative value
    // keeps its sign even when it rounds to zero.
    const NCase cases[] = {
        {0.125, 2, "0.12"}, {0.375, 2, "0.38"}, {2.5, 0, "2"},      {3.5, 0, "4"},
        {0.5, 0, "0"},      {1.5, 0, "2"},      {1.005, 2, "1.00"}, {2.675, 2, "2.67"},
        {1.0005, 3, "1.000"}, {-0.001, 2, "-0.00"}, {-0.0, 2, "-0.00"}, {1.0625, 3, "1.062"},
    };
    for (const NCase& c : cases) {
        EXPECT_EQ(platform::FormatN(c.value, c.decimals), c.text) << c.value << " N" << c.decimals;
    }
}

// The C library's exact fixed form with commas put in: an independent reference.
std::string Reference(double value, int decimals) {
    // DBL_MAX has 309 digits before the point, so 512 bytes hold it with a sign and up to 8
    // decimals; a smaller buffer would cut the text short.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    // With 0 decimals there is no point: find returns npos, whole takes all the digits and rest
    // stays empty.
    std::string rest = point == std::string::npos ? "" : text.substr(point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: "1234567" gets commas with 6 and 3 left, giving
        // 1,234,567. The i > 0 test keeps "123" from starting with a comma.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(whole[i]);
    }
    return sign + grouped + rest;
}

TEST(NumberFormat, MatchesExactReferenceAcrossMagnitudes) {
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 30);
    std::uniform_int_distribution<int> decimals(0, 8);
    for (int i = 0; i < 200000; ++i) {
        double value = mantissa(gen) * std::pow(10.0, exponent(gen));
        if (i % 2) value = -value;
        // Eighths are exact in binary, so 2 decimals meet real ties such as .125. Tiny negative
        // values become -0.0 here, which tests the kept sign.
        if (i % 7 == 0) value = std::round(value * 8.0) / 8.0;  // many exact halves and quarters
        int d = decimals(gen);
        ASSERT_EQ(platform::FormatN(value, d), Reference(value, d)) << value << " N" << d;
    }
    EXPECT_EQ(platform::FormatN(DBL_MAX, 0), Reference(DBL_MAX, 0));
}

TEST(NumberFormat, AppendsToExistingText) {
    std::string text = "+";
    platform::AppendFormatN(text, 1500.0, 2);
    EXPECT_EQ(text, "+1,500.00");
}

TEST(NumberFormat, WritesIntoABufferOnlyWhenItFits) {
    char buffer[16];
    ASSERT_EQ(platform::WriteFormatN(buffer, sizeof buffer, 1234.5, 2), 8u);
    EXPECT_EQ(std::string(buffer, 8), "1,234.50");
    // One byte short of the 8 needed: the result is 0, not a shortened number.
    EXPECT_EQ(platform::WriteFormatN(buffer, 7, 1234.5, 2), 0u);
    EXPECT_EQ(platform::WriteFormatN(buffer, sizeof buffer, 1e21, 0), 0u);  // 25 characters
}

}  // namespace
