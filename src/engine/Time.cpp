/*
 * Advances the clocks by adding whole-nanosecond steps to integer counters and deriving the public
 * second values from those totals, not from sums of doubles.
 */
#include "engine/Time.hpp"

#include <cmath>

namespace engine {

namespace {
constexpr double kNanos = 1e9;
std::int64_t ToNanos(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kNanos)); }
}  // namespace

void Time::BeginFrame(double realSeconds) {
    // Written as a negated test so that NaN also becomes 0 and the clocks stand still for that
    // frame.
    if (!(realSeconds > 0)) realSeconds = 0;
    std::int64_t realStep = ToNanos(realSeconds);
    double scale = timeScale > 0 ? static_cast<double>(timeScale) : 0.0;
    // 0.02 s at scale 0.5 adds 20,000,000 ns real and 10,000,000 ns game.
    std::int64_t gameStep = static_cast<std::int64_t>(std::llround(static_cast<double>(realStep) * scale));
    ++frameCount;
    _gameNanos += gameStep;
    _realNanos += realStep;
    _startupNanos += realStep;
    unscaledDeltaTime = static_cast<double>(realStep) / kNanos;
    deltaTime = static_cast<double>(gameStep) / kNanos;
    time = timeSinceLevelLoad = static_cast<double>(_gameNanos) / kNanos;
    unscaledTime = static_cast<double>(_realNanos) / kNanos;
    realtimeSinceStartup = static_cast<double>(_startupNanos) / kNanos;
}

void Time::SetRealtimeSinceStartup(double seconds) {
    _startupNanos = ToNanos(seconds);
    realtimeSinceStartup = static_cast<double>(_startupNanos) / kNanos;
}

}  // namespace engine
