#pragma once

#include <string>

namespace Vantor {

// A custom numeric pattern "0.##...#" with `maxDecimals` optional decimals: the value taken to
// 15 significant digits, rounded half away from zero to at most `maxDecimals` places, trailing
// zeros dropped, "." as the separator (the one culture of every display). 0.5 -> "0.5",
// 2 -> "2", 0.125 with 2 -> "0.13".
std::string FormatOptionalDecimals(double value, int maxDecimals);

}  // namespace Vantor
