#include "platform/NumberFormat.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kPow10[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

// Writes integer digits with "," every three, then "." and the fraction digits.
void AppendGrouped(std::string& out, bool negative, std::string_view intDigits,
                   std::string_view fracDigits) {
    if (negative) out.push_back('-');
    std::size_t first = intDigits.size() % 3;
    if (first == 0) first = 3;
    out.append(intDigits.substr(0, first));
    for (std::size_t i = first; i < intDigits.size(); i += 3) {
        out.push_back(',');
        out.append(intDigits.substr(i, 3));
    }
    if (!fracDigits.empty()) {
        out.push_back('.');
        out.append(fracDigits);
    }
}

// The value times 10^decimals rounded to an integer (exact, halfway to even), when that integer
// fits 64 bits; false sends the caller to the general path.
bool ScaledRounded(double magnitude, int decimals, std::uint64_t& result) {
    if (decimals > 19) return false;
    if (magnitude == 0.0) {
        result = 0;
        return true;
    }
    auto bits = std::bit_cast<std::uint64_t>(magnitude);
    auto biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((1ull << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= 1ull << 52;
        exponent = biased - 1075;
    }
    // magnitude * 10^decimals == scaled * 2^exponent exactly; scaled < 2^117.
    Uint128 scaled = static_cast<Uint128>(mantissa) * kPow10[decimals];
    Uint128 whole;
    if (exponent >= 0) {
        if (exponent >= 64 || (scaled >> (64 - exponent)) != 0) return false;
        whole = scaled << exponent;
    } else {
        int shift = -exponent;
        if (shift >= 118) {
            whole = 0;  // below half of the last place
        } else {
            whole = scaled >> shift;
            Uint128 rest = scaled & ((static_cast<Uint128>(1) << shift) - 1);
            Uint128 half = static_cast<Uint128>(1) << (shift - 1);
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        }
    }
    if ((whole >> 64) != 0) return false;
    result = static_cast<std::uint64_t>(whole);
    return true;
}

}  // namespace

void AppendFormatN(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, 99);
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    bool negative = std::signbit(value);
    if (std::isinf(value)) {
        out.append(negative ? "-\xE2\x88\x9E" : "\xE2\x88\x9E");
        return;
    }
    double magnitude = std::fabs(value);

    std::uint64_t scaled;
    if (ScaledRounded(magnitude, decimals, scaled)) {
        // At least one integer digit: pad with zeros in front up to decimals + 1 digits.
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, scaled);
        (void)ec;
        std::size_t length = static_cast<std::size_t>(end - digits);
        auto wanted = static_cast<std::size_t>(decimals) + 1;
        char padded[48];
        std::size_t zeros = length < wanted ? wanted - length : 0;
        std::memset(padded, '0', zeros);
        std::memcpy(padded + zeros, digits, length);
        std::string_view all(padded, zeros + length);
        std::size_t intLength = all.size() - static_cast<std::size_t>(decimals);
        AppendGrouped(out, negative, all.substr(0, intLength), all.substr(intLength));
        return;
    }

    // Large values or many decimals: the library's exact fixed form, then grouped.
    char text[512];
    auto [end, ec] = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed,
                                   decimals);
    if (ec != std::errc()) {
        out.append("NaN");  // cannot happen with this buffer; keeps the label defined
        return;
    }
    std::string_view all(text, static_cast<std::size_t>(end - text));
    std::size_t point = all.find('.');
    if (point == std::string_view::npos) {
        AppendGrouped(out, negative, all, {});
    } else {
        AppendGrouped(out, negative, all.substr(0, point), all.substr(point + 1));
    }
}

std::string FormatN(double value, int decimals) {
    std::string out;
    AppendFormatN(out, value, decimals);
    return out;
}

}  // namespace platform
