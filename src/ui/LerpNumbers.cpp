/*
 * Counts a label in whole numbers behind a prefix by handing GameAnims::CountLabel a text function
 * that converts each step's value.
 */
#include "ui/LerpNumbers.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "ui/GameAnims.hpp"

std::int32_t LerpNumbers::ToInt32(double value) {
    // NaN fails both range comparisons below, so it has to be caught before the cast.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Casting a double outside the target range is undefined behaviour, so the ends are settled
    // first; 12.9 passes through and becomes 12, -12.9 becomes -12.
    if (value <= lo) return std::numeric_limits<std::int32_t>::min();
    if (value >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

engine::TweenHandle LerpNumbers::lerpTextLabel(const std::string& prefix, engine::Node& label,
                                               double oldValue, double newValue,
                                               int /*roundValue*/, std::function<void()> callback,
                                               float lerpEndValue) {
    return GameAnims::CountLabel(
        label, oldValue, newValue, lerpEndValue,
        [prefix](double value) { return prefix + std::to_string(ToInt32(value)); },
        std::move(callback));
}
