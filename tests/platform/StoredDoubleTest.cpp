/*
 * Checks the conversion between doubles and their stored text in both directions. A table pairs
 * values with the text they must give, and each text is parsed and written again to show that it
 * is stable. Further tests feed the parser good and malformed input, and repeat a few conversions
 * while the process-wide locales use a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/StoredDouble.hpp"

using platform::StoredDouble;

namespace {

struct Case {
    double value;
    const char* text;
};

// Rounding to 15 digits comes before the choice of form: 999999999999999.9 becomes 1E+15, while
// 123456789012345.6 still fits as 123456789012346. The text for max() lies slightly above the
// largest double, yet it has to read back, because the loop parses each row.
const Case cases[] = {
    {1.234567890123456789e20, "1.23456789012346E+20"},
    {0.5, "0.5"},
    {1234567, "1234567"},
    {1e15, "1E+15"},
    {999999999999999.9, "1E+15"},
    {123456789012345.0, "123456789012345"},
    {123456789012345.6, "123456789012346"},
    {-0.0001, "-0.0001"},
    {1e-5, "1E-05"},
    {-1.5e-7, "-1.5E-07"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3.0, "0.333333333333333"},
    {11.200000166893005, "11.200000166893"},
    {394065.02611517825, "394065.026115178"},
    {0, "0"},
    {-0.0, "0"},
    {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {std::numeric_limits<double>::infinity(), "Infinity"},
    {-std::numeric_limits<double>::infinity(), "-Infinity"},
};

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(StoredDouble, GeneralFifteenDigitText) {
    for (const Case& c : cases) {
        EXPECT_EQ(StoredDouble::ToText(c.value), c.text);
        // The text reads back as the value rounded to 15 digits, and writes the same again.
        const auto back = StoredDouble::Parse(c.text);
        // Stops here when nothing was parsed, since the next line dereferences the result.
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(StoredDouble::ToText(*back), c.text);
    }
    EXPECT_EQ(*StoredDouble::Parse("1.23456789012346E+20"), 1.23456789012346e20);
    EXPECT_EQ(StoredDouble::ToText(std::nan("")), "NaN");
    EXPECT_TRUE(std::isnan(*StoredDouble::Parse("NaN")));
}

TEST(StoredDouble, ParsingAcceptsNumbersOnly) {
    for (const char* good : {" 42 ", "+1.5", "-2e3", "1e+15", ".5", "5."}) {
        EXPECT_TRUE(StoredDouble::Parse(good)) << good;
    }
    // A number too small for a double reads as zero, but one too large, such as 1E+400 below, is
    // refused.
    EXPECT_EQ(*StoredDouble::Parse("1E-400"), 0.0);
    for (const char* bad : {"", " ", "1,5", "1.5.2", "abc", "1e", "--1", "+-1", "inf", "nan",
                            "0x1p3", "1E+400", "1.7976931348624E+308", "12 coins"}) {
        EXPECT_FALSE(StoredDouble::Parse(bad)) << '"' << bad << '"';
    }
}

// A device whose language writes decimal commas must still write and read points.
TEST(StoredDouble, TheLocaleNeverChangesTheText) {
    // The locale takes ownership of the facet, so nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const char* cLocale = nullptr;
    // Takes the first of these the system has; with none, only the C++ locale has the comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if ((cLocale = std::setlocale(LC_NUMERIC, name))) break;

    EXPECT_EQ(StoredDouble::ToText(2.5e20), "2.5E+20");
    EXPECT_EQ(StoredDouble::ToText(0.75), "0.75");
    EXPECT_EQ(*StoredDouble::Parse("0.75"), 0.75);
    EXPECT_FALSE(StoredDouble::Parse("0,75"));

    // Both locales are process-wide, so they are put back for the tests that run afterwards.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(previous);
}
