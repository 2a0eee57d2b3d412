#pragma once

namespace engine {

// Easing curves by their usual names (as tweening libraries spell them).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased fraction for t in [0, 1]. Answers exactly 0 at t <= 0 and exactly 1 at t >= 1, so a
// tween always lands on its end value; Back and Elastic overshoot in between.
double Evaluate(Ease ease, double t);

}  // namespace engine
