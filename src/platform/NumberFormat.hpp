#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The "N" number format of the one culture every display uses (en-US): digit groups of three
// separated by ",", "." before the decimals, a leading "-" for negative values.
//
// Digits come from the exact binary value of the double, rounded to `decimals` places; a value
// that lies exactly halfway goes to the even last digit (0.125 -> "0.12", 0.375 -> "0.38").
// A negative value that rounds to zero keeps its sign ("-0.00"), as the runtime the game was
// written for does. NaN is "NaN", the infinities are "∞" and "-∞" (UTF-8).
// `decimals` is clamped to 0..99.
std::string FormatN(double value, int decimals);

// The same text appended to `out` (no allocation when `out` has room).
void AppendFormatN(std::string& out, double value, int decimals);

// The same text written to buffer[0, capacity); answers its length, or 0 when it does not fit.
std::size_t WriteFormatN(char* buffer, std::size_t capacity, double value, int decimals);

}  // namespace platform
