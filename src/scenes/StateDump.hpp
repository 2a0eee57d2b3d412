#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
class Scene;
}  // namespace engine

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

// What a player sees of `node` and every node below it, by path: whether it is active, its
// image (sprite, fill, colour and alpha), its button's interactable flag and its text.
nlohmann::json DumpNodeVisuals(const engine::Node& node);

// JSON has no NaN or infinities: writes them as the texts "NaN", "Infinity" and "-Infinity".
void WriteNonFiniteAsText(nlohmann::json& value);

// A dump as the one line of JSON a host prints. A stored text may hold any bytes (a damaged or
// foreign save); bytes that are not UTF-8 are written as U+FFFD, so the line is always valid.
std::string DumpLine(const nlohmann::json& dump);

}  // namespace scenes
