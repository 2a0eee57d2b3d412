#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.hpp"
#include "engine/TweenRunner.hpp"

namespace engine {
class Node;
}

// The counters and the flying icon of the coin displays, on the label's scene tweens. Each
// answers its sequence (already playing), which dies with the label or the flying copy.
class GameAnims {
public:
    static double lerp(double a, double b, double f) { return a + (b - a) * f; }

    // Counts the label from old to new in the short coin form. The interpolation factor is the
    // time elapsed, one frame's duration per step, so with lerpEndValue 1 the count takes about a
    // second; the last step before the end may overshoot a little, then the new value is written
    // and the callback runs. The whole sequence is laid out now, from this frame's duration.
    // roundValue is not used.
    static engine::TweenHandle lerpTextLabel(engine::Node& label, double oldValue, double newValue,
                                             int roundValue = 2,
                                             std::function<void()> callback = {},
                                             float lerpEndValue = 1.f);

    // Flies a copy of the icon, made as a child of parent, from start to end (both in the
    // parent's local space) in `time` seconds: it grows in over 0.1 s, moves, shrinks away over
    // 0.1 s, then the bar's scale is punched for 0.25 s, the copy destroyed and the callback run.
    static engine::TweenHandle moveLabelAnimation(engine::Node& icon, engine::Node& parent,
                                                  engine::Node& bar, engine::Vec2 start,
                                                  engine::Vec2 end, float time,
                                                  std::function<void()> callback = {});

    // The counter's timeline with any text form (LerpNumbers shows whole numbers).
    static engine::TweenHandle CountLabel(engine::Node& label, double oldValue, double newValue,
                                          float lerpEndValue,
                                          std::function<std::string(double)> text,
                                          std::function<void()> callback);

    // The frame duration the counter steps by when this frame has none (its first frame, or a
    // paused game clock): the duration of one frame at the game's frame cap.
    static constexpr double kFallbackStep = 1.0 / 40.0;

    static constexpr double kGrowSeconds = 0.1;
    static constexpr double kShrinkSeconds = 0.1;
    static constexpr float kPunch = 0.2f;
    static constexpr double kPunchSeconds = 0.25;
    static constexpr int kPunchVibrato = 15;
    static constexpr float kPunchElasticity = 1.f;
};
