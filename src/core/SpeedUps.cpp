#include "core/SpeedUps.hpp"

#include <utility>

void SpeedUps::Register(const engine::Component& owner, std::string name, Holds holds, std::function<bool()> running) {
    _entries.push_back({owner.Id(), std::move(name), holds, std::move(running)});
}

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
