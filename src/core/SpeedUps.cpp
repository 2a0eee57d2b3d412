/*
 * Answers from the registered entries who speeds up the clock or pitch now. Nothing is cached:
 * each query asks the owners' `running` callbacks again, after checking that the owner is alive.
 */
#include "core/SpeedUps.hpp"

#include <algorithm>
#include <utility>

void SpeedUps::Register(const engine::Component& owner, std::string name, Holds holds, std::function<bool()> running,
                        std::function<float()> clockScale) {
    _entries.push_back({owner.Id(), std::move(name), holds, std::move(running), std::move(clockScale)});
}

float SpeedUps::ClockScaleWithout(engine::Scene& scene, std::string_view except) const {
    // Scales are not multiplied, the largest wins: running holders of 2 and 3 give 3. Starting at
    // 1 means the result is never below normal speed.
    float scale = 1;
    for (const Entry& e : _entries)
        if (e.holds.clock && e.name != except && scene.Alive(e.owner) && e.running())
            scale = std::max(scale, e.clockScale ? e.clockScale() : 1.f);
    return scale;
}

// `what` points to the member of Holds to test, so the clock and the pitch share one loop.
bool SpeedUps::Held(engine::Scene& scene, std::string_view except, bool Holds::*what) const {
    for (const Entry& e : _entries)
        if (e.holds.*what && e.name != except && scene.Alive(e.owner) && e.running()) return true;
    return false;
}

bool SpeedUps::ClockHeld(engine::Scene& scene, std::string_view except) const {
    return Held(scene, except, &Holds::clock);
}

bool SpeedUps::PitchHeld(engine::Scene& scene, std::string_view except) const {
    return Held(scene, except, &Holds::pitch);
}

std::vector<std::string> SpeedUps::Running(engine::Scene& scene) const {
    std::vector<std::string> names;
    for (const Entry& e : _entries)
        if (scene.Alive(e.owner) && e.running()) names.push_back(e.name);
    return names;
}
