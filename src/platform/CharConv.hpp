#pragma once

#include <charconv>
#include <cstring>
#include <type_traits>

namespace platform {

// The object representation of `from` read as a `To` (std::bit_cast, which the browser build's
// C++ library lacks).
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Floating-point text with std::to_chars's and std::from_chars's contract (no locale, the same
// digits, the same grammar and errors). The native builds call the library; the browser build's
// C++ library has no floating-point forms, so it goes through the C library with the grammar
// checked first.
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value,
                                       std::chars_format format = std::chars_format::general);
std::from_chars_result DoubleFromChars(const char* first, const char* last, long double& value,
                                       std::chars_format format = std::chars_format::general);

}  // namespace platform
