#pragma once

#include <string>

namespace Vantor {

// A custom numeric pattern "0.##...#" with `maxDecimals` optional decimals: the value taken to
// 15 significant digits, rounded half away from zero to at most `maxDecimals` places, trailing
// zeros dropped, "." as the separator (the one culture of every display). 0.5 -> "0.5",
// 2 -> "2", 0.125 with 2 -> "0.13".
std::string FormatOptionalDecimals(double value, int maxDecimals);

}  // namespace Vantor

namespace Vantor {

// The platform's general number format of a double: up to 15 significant digits, the shortest
// form, with an exponent ("2.5E-05") below 10^-5 and from 10^15 on.
std::string FormatGeneral(double value);

}  // namespace Vantor

namespace Vantor {

// What a player reads of an amount the game holds in single precision: the shortest decimal
// that reads back to the same float ("0.005" for 0.005f, never "0.00500000035390258"), in the
// pattern "0.##...#" with at most `maxDecimals` decimals. Amounts sent to the service keep
// their own formats.
std::string FormatSingle(float value, int maxDecimals);

}  // namespace Vantor
