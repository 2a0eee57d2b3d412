#pragma once

#include <string_view>

namespace engine {
class Log;
}

// The bounds a saved value is held to when it loads, whichever save it comes from (the
// preferences or the older version's file). A damaged or doctored save must not offer a million
// gun parts, stall the start on a loop to two billion, or play on with coins that are no number:
// a value out of bounds is cut to the nearest bound, and the cut is logged naming `what`.
namespace SavedValueBounds {

// A level index of the level table, 0 to kLastMinionIndex.
int LevelIndex(int value, std::string_view what, engine::Log& log);
// A currency: finite and not negative. Below 0 (or NaN) becomes 0, +Infinity the largest
// finite amount.
double Currency(double value, std::string_view what, engine::Log& log);
// A count kept as a whole number (gems, tanks built, progress): not negative.
int NotNegative(int value, std::string_view what, engine::Log& log);

}  // namespace SavedValueBounds
