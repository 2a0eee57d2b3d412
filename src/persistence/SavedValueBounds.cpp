/*
 * Each function returns a value inside its bounds unchanged; otherwise it picks the replacement,
 * reports the old value, the bounds and the replacement as one error through LogCut, and returns
 * the replacement.
 */
#include "persistence/SavedValueBounds.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "platform/StoredDouble.hpp"

namespace SavedValueBounds {
namespace {

void LogCut(std::string_view what, const std::string& value, const std::string& bounds, const std::string& cut,
            engine::Log& log) {
    log.Error("Saved game: " + std::string(what) + " " + value + " is outside " + bounds + "; it loads as " + cut +
              ".");
}

}  // namespace

int LevelIndex(int value, std::string_view what, engine::Log& log) {
    constexpr int kLast = MinionsManager::kLevelCount - 1;
    if (value >= 0 && value <= kLast) return value;
    // A stored -3 becomes 0 and kLast + 1 becomes kLast, so the result always fits a table of
    // kLevelCount entries.
    const int cut = value < 0 ? 0 : kLast;
    LogCut(what, std::to_string(value), "the level table (0 to " + std::to_string(kLast) + ")", std::to_string(cut),
           log);
    return cut;
}

double Currency(double value, std::string_view what, engine::Log& log) {
    if (std::isfinite(value) && value >= 0) return value;
    // NaN compares false with 0, so it ends as 0 like -5 does; the only positive value that gets
    // this far is +Infinity.
    const double cut = value > 0 ? std::numeric_limits<double>::max() : 0.0;
    LogCut(what, platform::StoredDouble::ToText(value), "finite amounts of at least 0",
           platform::StoredDouble::ToText(cut), log);
    return cut;
}

int NotNegative(int value, std::string_view what, engine::Log& log) {
    if (value >= 0) return value;
    LogCut(what, std::to_string(value), "counts of at least 0", "0", log);
    return 0;
}

}  // namespace SavedValueBounds
