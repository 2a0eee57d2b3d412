#include "platform/NumberFormat.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/CharConv.hpp"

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
    auto bits = BitCast<std::uint64_t>(magnitude);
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

// The text of NaN, the infinities and every value whose scaled digits fit 64 bits, written
// backwards so that it ends at `end`; nullptr for the rest (large values, many decimals).
// Needs 64 chars before `end`.
const char* WriteShort(char* end, double value, int decimals) {
    char* p = end;
    auto put = [&p](std::string_view text) {
        p -= text.size();
        std::copy(text.begin(), text.end(), p);
        return p;
    };
    if (std::isnan(value)) return put("NaN");
    bool negative = std::signbit(value);
    if (std::isinf(value)) return put(negative ? "-\xE2\x88\x9E" : "\xE2\x88\x9E");

    std::uint64_t scaled;
    if (!ScaledRounded(std::fabs(value), decimals, scaled)) return nullptr;
    // One pass: fraction digits, the point, grouped integer digits, the sign.
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    if (decimals > 0) *--p = '.';
    int inGroup = 0;
    do {
        if (inGroup == 3) {
            *--p = ',';
            inGroup = 0;
        }
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
        ++inGroup;
    } while (scaled != 0);
    if (negative) *--p = '-';
    return p;
}

}  // namespace

std::size_t WriteFormatN(char* buffer, std::size_t capacity, double value, int decimals) {
    decimals = std::clamp(decimals, 0, 99);
    char local[64];
    char* end = local + sizeof local;
    if (const char* begin = WriteShort(end, value, decimals)) {
        auto length = static_cast<std::size_t>(end - begin);
        if (length > capacity) return 0;
        std::copy(begin, static_cast<const char*>(end), buffer);
        return length;
    }
    std::string text;
    AppendFormatN(text, value, decimals);
    if (text.size() > capacity) return 0;
    std::copy(text.begin(), text.end(), buffer);
    return text.size();
}

void AppendFormatN(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, 99);
    char local[64];
    char* shortEnd = local + sizeof local;
    if (const char* begin = WriteShort(shortEnd, value, decimals)) {
        out.append(begin, static_cast<std::size_t>(shortEnd - begin));
        return;
    }
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);

    // Large values or many decimals: the library's exact fixed form, then grouped.
    char text[512];
    auto [end, ec] = DoubleToChars(text, text + sizeof text, magnitude, std::chars_format::fixed,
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
