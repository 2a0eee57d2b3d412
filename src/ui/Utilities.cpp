#include "ui/Utilities.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/CharConv.hpp"
#include "platform/NumberFormat.hpp"

namespace {

constexpr int kTopPower = 357;
constexpr int kPairCount = kTopPower / 3 + 1;  // 119 named powers and the empty one

struct SuffixTable {
    std::vector<Utilities::SuffixPair> pairs;
    // 10^power as the text "1e<power>" reads back, beside each pair.
    std::array<double, kPairCount> divisors{};
};

// Names by ascending power: K M B T, then aa..az, ba..bz, ca..cz, da..dt, ea..eq.
std::vector<std::string> AscendingNames() {
    std::vector<std::string> names = {"K", "M", "B", "T"};
    const char lastSecond[] = {'z', 'z', 'z', 't', 'q'};
    for (int first = 0; first < 5; ++first) {
        for (char second = 'a'; second <= lastSecond[first]; ++second) {
            names.push_back(std::string{static_cast<char>('a' + first), second});
        }
    }
    return names;
}

const SuffixTable& Table() {
    static const SuffixTable table = [] {
        SuffixTable built;
        std::vector<std::string> names = AscendingNames();
        built.pairs.reserve(kPairCount);
        for (int power = kTopPower; power >= 0; power -= 3) {
            std::string name = power == 0 ? std::string() : names[static_cast<std::size_t>(power / 3 - 1)];
            std::size_t index = built.pairs.size();
            built.pairs.push_back({power, std::move(name)});
            std::string text = "1e" + std::to_string(power);
            // Powers beyond the double range read as infinity; no finite value reaches them.
            built.divisors[index] = std::strtod(text.c_str(), nullptr);
        }
        return built;
    }();
    return table;
}

// Two decimals, halfway to even, in the double arithmetic the rounding always used: scale by
// 100, round, scale back; from 10^16 on a double has no decimals left and is kept.
double RoundTwoPlaces(double value) {
    if (!(std::fabs(value) < 1e16)) return value;
    return std::nearbyint(value * 100.0) / 100.0;
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
    if (value < 0) out.push_back('-');
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    auto length = static_cast<int>(end - digits);
    for (int i = length; i < width; ++i) out.push_back('0');
    out.append(digits, end);
}

// A whole float (already floored) with at least `width` digits.
void AppendWholeFloat(std::string& out, float value, int width) {
    if (std::fabs(value) < 9.0e18f) {
        AppendPadded(out, static_cast<std::int64_t>(value), width);
    } else if (std::isfinite(value)) {
        // Beyond any timer; printed whole so that the text stays defined.
        char digits[64];
        auto [end, ec] = platform::DoubleToChars(digits, digits + sizeof digits, static_cast<double>(value),
                                                std::chars_format::fixed, 0);
        (void)ec;
        out.append(digits, end);
    } else {
        out.append(platform::FormatN(value, 0));  // "NaN", "∞" or "-∞", as every number text
    }
}

enum class Field { Minutes, Seconds, Tenths, Hundredths, Thousandths };

struct Slot {
    Field field;
    int width;
};

struct TimeLayout {
    std::string_view name;
    Slot first, second;
    bool hasFraction;
    Slot fraction;
};

// Every format prints "first:second" and, where the name has a fraction part after the
// minutes, ".fraction".
constexpr TimeLayout kLayouts[] = {
    {"0:00.00", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Hundredths, 2}},
    {"0:00.0", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Tenths, 1}},
    {"0:00.000", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Thousandths, 3}},
    {"#0:00.00", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Hundredths, 2}},
    {"#0:00.0", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Tenths, 1}},
    {"#0:00.000", {Field::Minutes, 1}, {Field::Seconds, 2}, true, {Field::Thousandths, 3}},
    {"#0:00", {Field::Minutes, 1}, {Field::Seconds, 2}, false, {}},
    {"#00:00", {Field::Minutes, 2}, {Field::Seconds, 2}, false, {}},
    {"00.00", {Field::Seconds, 2}, {Field::Hundredths, 2}, false, {}},
    {"00.000", {Field::Seconds, 2}, {Field::Thousandths, 3}, false, {}},
    {"00.0", {Field::Seconds, 2}, {Field::Tenths, 1}, false, {}},
    {"#0.0", {Field::Seconds, 1}, {Field::Tenths, 1}, false, {}},
    {"#00.000", {Field::Seconds, 2}, {Field::Thousandths, 3}, false, {}},
};

// Single-precision arithmetic throughout, as the timers hand over floats.
float FieldValue(Field field, float t) {
    switch (field) {
        case Field::Minutes: return std::floor(t / 60.0f);
        case Field::Seconds: return std::fmod(std::floor(t), 60.0f);
        case Field::Tenths: return std::floor(std::fmod(t * 10.0f, 10.0f));
        case Field::Hundredths: return std::floor(std::fmod(t * 100.0f, 100.0f));
        case Field::Thousandths: return std::floor(std::fmod(t * 1000.0f, 1000.0f));
    }
    return 0.0f;
}

}  // namespace

const std::vector<Utilities::SuffixPair>& Utilities::SuffixPairList() { return Table().pairs; }

std::string Utilities::NiceCurrencyFormat(double value, int /*round*/) {
    const SuffixTable& table = Table();
    if (value == std::numeric_limits<double>::infinity()) return std::string(InfinityText);

    double rounded = RoundTwoPlaces(value);
    double magnitude = std::log10(value);
    // Below 1, zero, negative or NaN: no pair has a power at or under the logarithm.
    if (!(magnitude >= 0.0)) return "0";

    // The first pair from the top whose power is at or under log10(value): the largest multiple
    // of 3 not above its whole part.
    int power = static_cast<int>(magnitude) / 3 * 3;
    if (power > kTopPower) power = kTopPower;
    auto index = static_cast<std::size_t>((kTopPower - power) / 3);

    if (rounded > 1000.0) {
        const SuffixPair& pair = table.pairs[index];
        // The quotient is below about 1000.01, so its text is short; built in place, one copy.
        char text[64];
        std::size_t length = platform::WriteFormatN(text, sizeof text - 4, rounded / table.divisors[index], 2);
        text[length++] = ' ';
        for (char c : pair.SuffixName) text[length++] = c;
        return std::string(text, length);
    }
    // 1 to 1000: the whole number, halfway to even.
    return std::to_string(static_cast<int>(std::nearbyint(rounded)));
}

std::string Utilities::FloatToTime(float seconds, std::string_view format) {
    for (const TimeLayout& layout : kLayouts) {
        if (layout.name != format) continue;
        std::string text;
        AppendWholeFloat(text, FieldValue(layout.first.field, seconds), layout.first.width);
        text.push_back(':');
        AppendWholeFloat(text, FieldValue(layout.second.field, seconds), layout.second.width);
        if (layout.hasFraction) {
            text.push_back('.');
            AppendWholeFloat(text, FieldValue(layout.fraction.field, seconds), layout.fraction.width);
        }
        return text;
    }
    return "error";
}

std::string Utilities::NiceReadableTime2Digit(platform::TimeSpan span) {
    std::string text;
    AppendPadded(text, span.Minutes(), 1);
    text.push_back(':');
    AppendPadded(text, span.Seconds(), 2);
    return text;
}

std::string Utilities::NiceReadableHoursMinutes(platform::TimeSpan span) {
    std::string text;
    AppendPadded(text, span.Hours(), 1);
    text.append("h:");
    AppendPadded(text, span.Minutes(), 2);
    text.push_back('m');
    return text;
}

std::string Utilities::NiceReadableHoursMinutesSeconds(platform::TimeSpan span) {
    std::string text = NiceReadableHoursMinutes(span);
    text.push_back(':');
    AppendPadded(text, span.Seconds(), 2);
    text.push_back('s');
    return text;
}

std::string Utilities::NiceReadableDaysHoursMinutesSeconds(platform::TimeSpan span) {
    if (span.Days() <= 0) return NiceReadableHoursMinutesSeconds(span);
    std::string text;
    AppendPadded(text, span.Days(), 1);
    text.append("d:");
    AppendPadded(text, span.Hours(), 2);
    text.append("h:");
    AppendPadded(text, span.Minutes(), 2);
    text.append("m:");
    AppendPadded(text, span.Seconds(), 2);
    text.push_back('s');
    return text;
}

std::string Utilities::NiceReadableTime(platform::TimeSpan span) {
    std::string text;
    AppendPadded(text, static_cast<std::int64_t>(span.TotalHours()), 1);
    text.push_back(':');
    AppendPadded(text, span.Minutes(), 2);
    text.push_back(':');
    AppendPadded(text, span.Seconds(), 2);
    return text;
}
