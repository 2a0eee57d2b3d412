#pragma once

namespace Upgrades {

// The game sums per-level effects by repeated addition in float, one step per level, so that
// e.g. 1 + 0.05 x 10 lands where the game always landed (1.5000001, not 1.5).
inline float Accumulate(float start, float step, int times) {
    float value = start;
    for (int i = 0; i < times; ++i) value += step;
    return value;
}

}  // namespace Upgrades
