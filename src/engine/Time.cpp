#include "engine/Time.hpp"

namespace engine {

void Time::BeginFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * static_cast<double>(timeScale < 0 ? 0.f : timeScale);
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    unscaledTime += realSeconds;
    realtimeSinceStartup += realSeconds;
}

}  // namespace engine
