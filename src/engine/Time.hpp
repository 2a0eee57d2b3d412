#pragma once

#include <cstdint>

namespace engine {

// The scene's clocks. Game time follows timeScale; real time does not. Hosts advance it once per
// frame with the real seconds that passed. The clocks count whole nanoseconds underneath, so a
// host stepping 1/40 s lands exactly on 1 s after 40 frames instead of drifting.
class Time {
public:
    double deltaTime = 0;           // game seconds of the current frame
    double unscaledDeltaTime = 0;   // real seconds of the current frame
    double time = 0;                // game seconds since the scene started
    double timeSinceLevelLoad = 0;  // the same: one scene per level load
    double unscaledTime = 0;        // real seconds since the scene started
    double realtimeSinceStartup = 0;  // real seconds since the game (process) started
    float timeScale = 1.f;
    std::int64_t frameCount = 0;

    void BeginFrame(double realSeconds);
    void SetRealtimeSinceStartup(double seconds);

private:
    std::int64_t _gameNanos = 0;
    std::int64_t _realNanos = 0;
    std::int64_t _startupNanos = 0;
};

}  // namespace engine
