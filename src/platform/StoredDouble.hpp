#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The text form of the doubles in the preference store ("TotalCoins", "CurrLevelPoints"): the
// general format with 15 significant digits, exponent form from 1E+15 up and below 1E-04
// ("1.23456789012346E+20", "0.5", "1E-05"), "NaN", "Infinity" and "-Infinity". Always written and
// read with a point, whatever the machine's locale: a comma would make the save unreadable.
class StoredDouble {
public:
    static std::string ToText(double value);
    // Accepts the forms above (and any plain decimal or exponent form with a point, with
    // surrounding blanks and a leading sign). Anything else, or a value beyond the double
    // range, is nullopt.
    static std::optional<double> Parse(std::string_view text);
};

}  // namespace platform
