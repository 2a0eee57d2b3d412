#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TimeSpan.hpp"

// Number and time texts shared by every screen: the short coin form (12.35 M, 1.00 aa), timer
// clock texts and duration texts. Stateless apart from the suffix table, built on first use.
// Shuffling lives in engine::Random::Shuffle, driven by the scene's seeded source.
class Utilities {
public:
    struct SuffixPair {
        std::int32_t DecimalValue;  // a power of ten, a multiple of 3
        std::string SuffixName;
    };

    // What the short form shows for positive infinity (the only input the table cannot place).
    static constexpr std::string_view InfinityText = "Infinity";

    // The short form with two decimals above 1000 ("1.00 K", "1,000.00 K"), the whole number
    // from 1 to 1000 ("1000"), "0" below 1, for negatives and NaN. `round` is not used: every
    // label shows two decimals.
    static std::string NiceCurrencyFormat(double value, int round = 2);

    // Clock text of a timer by format name ("#00:00" -> "02:05" for 125.7 s); "error" for a name
    // that is not one of the known formats.
    static std::string FloatToTime(float seconds, std::string_view format);

    static std::string NiceReadableTime2Digit(platform::TimeSpan span);             // 5:03
    static std::string NiceReadableHoursMinutes(platform::TimeSpan span);           // 1h:05m
    static std::string NiceReadableHoursMinutesSeconds(platform::TimeSpan span);    // 1h:05m:03s
    static std::string NiceReadableDaysHoursMinutesSeconds(platform::TimeSpan span);  // 1d:02h:03m:04s
    static std::string NiceReadableTime(platform::TimeSpan span);                   // 26:05:03

    // The 120 suffixes from the largest power (357, "eq") down to (0, "").
    static const std::vector<SuffixPair>& SuffixPairList();
};
