/*
 * Turns doubles into locale-independent text and back. ToText takes the rounded decimal digits and
 * the exponent from one scientific conversion, then lays them out by hand as plain or exponent
 * form. Parse checks the first character itself, leaves the number to the conversion routine and
 * demands that all of the text is used. Fifteen digits do not identify every double, so a value
 * read back can differ slightly from the one written.
 */
#include "platform/StoredDouble.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/CharConv.hpp"

namespace platform {
namespace {

// Also the exponent from which ToText switches to exponent form.
constexpr int Precision = 15;

}  // namespace

std::string StoredDouble::ToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to zero, so its sign is dropped here.
    if (value == 0) return "0";

    // to_chars never looks at the locale. Scientific form gives the rounded digits and the
    // exponent after rounding (999999999999999.9 becomes 1.00000000000000e+15).
    char buffer[64];
    // The precision counts digits after the point; with the one before it that makes 15.
    const auto result = DoubleToChars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, Precision - 1);
    const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    // Digits without sign or point: 123.45 gives "1.23450000000000e+02", so digits ends as "12345"
    // once the trailing zeros go, and exponent is 2.
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= Precision || exponent < -4) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        // The exponent has at least two digits: 0.00001 becomes "1E-05".
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        // 0.00012 has exponent -4 and digits "12": three zeros follow the point.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // Digits before the point: 123.45 has three, giving "123" and "45". For 1500 the digits
        // "15" are fewer than the four needed, so two zeros are added.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
}

std::optional<double> StoredDouble::Parse(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);

    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (body == "Infinity") {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    // from_chars would also take "inf", "nan" and a second sign: only digits, a point and an
    // exponent get through.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return std::nullopt;

    double value = 0;
    const char* end = body.data() + body.size();
    const auto [ptr, ec] = DoubleFromChars(body.data(), end, value, std::chars_format::general);
    // Leftover text refuses the whole value: "1,5" stops at the comma.
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // The 15-digit text of the largest doubles ("1.79769313486232E+308") rounds up past the
        // double range: read it as the largest double, as it was written. Far beyond is refused;
        // below the smallest double is zero.
        long double wide = 0;
        const auto [widePtr, wideEc] = DoubleFromChars(body.data(), end, wide, std::chars_format::general);
        if (wideEc != std::errc() || widePtr != end) return std::nullopt;
        const long double largest = std::numeric_limits<double>::max();
        // The margin lets 1.79769313486232E+308 through, about 2.4e-15 above the largest double in
        // proportion, and refuses 1.8E+308.
        if (wide > largest * (1 + 1e-14L)) return std::nullopt;
        // Out of range covers both ends, and the size of the wide value tells them apart: 1E-400
        // becomes zero.
        value = wide >= 1 ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace platform
