/*
 * Converts floating-point numbers to and from text, with two bodies chosen at compile time. Native
 * builds forward straight to std::to_chars and std::from_chars. Under Emscripten, formatting goes
 * through snprintf into a scratch string, while parsing runs in two steps: ScanNumber finds where
 * an acceptable number ends, then FromChars hands just that prefix to the C library. Both
 * DoubleFromChars overloads share that template, which picks strtod or strtold by the type of the
 * result.
 */
#include "platform/CharConv.hpp"

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace platform {

#ifndef __EMSCRIPTEN__

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, long double& value,
                                       std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

#else

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the longest prefix that std::from_chars accepts as a finite number in `format`
// ("-"? digits ("." digits)? (e|E sign? digits)?), or `first` when there is none. The names
// "inf" and "nan" are left out: no caller of ours accepts them.
const char* ScanNumber(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* digitsStart = p;
    while (p != last && IsDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && IsDigit(*p)) ++p;
        // One digit on either side of the dot is enough: "5." and ".5" pass, "." alone does not.
        any = any || p != fraction;
        if (!any) return first;
    }
    if (!any) return first;
    // The general format contains the scientific bit, so it allows an exponent without needing
    // one; scientific alone requires it, and fixed stops before the 'e'.
    bool allowExponent = (format & std::chars_format::scientific) == std::chars_format::scientific;
    bool needExponent = format == std::chars_format::scientific;
    if (allowExponent && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* expDigits = q;
        while (q != last && IsDigit(*q)) ++q;
        // Without exponent digits p still points before the 'e', so "1e+" in general format yields
        // "1".
        if (q != expDigits) return q;
    }
    return needExponent ? first : p;
}

template <typename Float>
std::from_chars_result FromChars(const char* first, const char* last, Float& value, std::chars_format format) {
    const char* end = ScanNumber(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // The C parsers need a terminating NUL, and the copy also keeps them from reading past the
    // scanned prefix.
    std::string text(first, end);
    errno = 0;
    Float parsed;
    if constexpr (std::is_same_v<Float, long double>)
        parsed = std::strtold(text.c_str(), nullptr);
    else
        parsed = std::strtod(text.c_str(), nullptr);
    // ERANGE can also accompany a tiny nonzero result, which is kept; on overflow or underflow to
    // zero, value stays untouched.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::scientific ? "%.*e" : format == std::chars_format::fixed ? "%.*f" : "%.*g";
    auto room = static_cast<std::size_t>(last - first);
    // snprintf also writes a NUL, which the caller's range need not hold: with room for 4, "1.25"
    // fits exactly.
    std::string text(room + 1, '\0');
    int written = std::snprintf(text.data(), text.size(), pattern, precision, value);
    if (written < 0 || static_cast<std::size_t>(written) > room) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), static_cast<std::size_t>(written));
    return {first + written, std::errc()};
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return FromChars(first, last, value, format);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, long double& value,
                                       std::chars_format format) {
    return FromChars(first, last, value, format);
}

#endif

}  // namespace platform
