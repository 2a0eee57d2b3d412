#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace platform {
class Prefs;
class RecordingAnalytics;
}

namespace scenes {

// The state every host reports in its dump: scene and clocks, the game's own state, every active
// text by node path, the active panels and every stored preference. Hosts add what only they
// know (wall clock, log, sounds, window).
void DumpSceneState(engine::Scene& scene, const platform::Prefs* prefs, nlohmann::json& out);

// The analytics events recorded since the last dump ({"name", "params"} each), taken.
nlohmann::json DumpAnalytics(platform::RecordingAnalytics& analytics);

}  // namespace scenes
