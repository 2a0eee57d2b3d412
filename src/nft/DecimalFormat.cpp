#include "nft/DecimalFormat.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vantor {

std::string FormatOptionalDecimals(double value, int maxDecimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (maxDecimals < 0) maxDecimals = 0;

    // 15 significant digits, as digits and a decimal exponent: value = 0.d1d2... * 10^exponent.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    digits += buffer[0];
    for (const char* p = buffer + 2; *p && *p != 'e'; ++p) digits += *p;
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    if (value == 0) exponent = 1;

    // Keep the digits up to `maxDecimals` after the point, rounding the rest half up.
    int keep = exponent + maxDecimals;  // digits before the cut
    std::string kept;
    if (keep < 0) {
        kept.clear();
    } else {
        bool roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
        kept = digits.substr(0, std::min<std::size_t>(keep, digits.size()));
        if (roundUp) {
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++exponent;
            }
        }
    }
    // Back to integer and fraction parts.
    std::string integer, fraction;
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        (i < exponent ? integer : fraction) += kept[i];
    }
    if (exponent > static_cast<int>(kept.size())) integer.append(exponent - kept.size(), '0');
    if (exponent < 0) fraction.insert(0, std::string(-exponent, '0'));
    if (static_cast<int>(fraction.size()) > maxDecimals) fraction.resize(maxDecimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::size_t lead = integer.find_first_not_of('0');
    integer = lead == std::string::npos ? "0" : integer.substr(lead);
    std::string text = integer;
    if (!fraction.empty()) text += "." + fraction;
    bool zero = text == "0";
    return (value < 0 && !zero) ? "-" + text : text;
}

}  // namespace Vantor

namespace Vantor {

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    // Two exponent digits at least, as the platform writes them: "E-05", "E+15".
    std::string text;
    for (const char* p = buffer; *p; ++p) {
        text += *p;
        if ((*p == '+' || *p == '-') && p != buffer && p[1] && !p[2]) text += '0';
    }
    return text;
}

}  // namespace Vantor

namespace Vantor {

std::string FormatSingle(float value, int maxDecimals) {
    if (!std::isfinite(value)) return FormatOptionalDecimals(value, maxDecimals);
    // The fewest significant digits that read back to the same float (9 always do), then the
    // pattern's cap on the decimals.
    char buffer[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return FormatOptionalDecimals(std::strtod(buffer, nullptr), maxDecimals);
}

}  // namespace Vantor
