#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/TweenRunner.hpp"

namespace engine {
class Node;
}

// The counter of the NFT screens: the same timeline as GameAnims::lerpTextLabel, showing the
// prefix and the whole number (truncated toward zero) instead of the short coin form.
class LerpNumbers {
public:
    static double lerp(double a, double b, double f) { return a + (b - a) * f; }

    static engine::TweenHandle lerpTextLabel(const std::string& prefix, engine::Node& label,
                                             double oldValue, double newValue, int roundValue = 0,
                                             std::function<void()> callback = {},
                                             float lerpEndValue = 1.f);

    // The value as a 32-bit whole number, truncated toward zero; beyond the range it stays at the
    // nearest end, and NaN is 0.
    static std::int32_t ToInt32(double value);
};
