#pragma once

#include <nlohmann/json.hpp>

#include "scenes/DevTools.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Tuning;

namespace scenes {

// Rewarded videos: the ads manager, the watch buttons' state, the shared video-watched panel
// ("Canvas/VideoWatchedEffect") and the screen of a video played inside the window
// ("Canvas/AdVideoScreen" with its countdown, "SkipButton" and "LinkButton").
void BuildAds(engine::Scene& scene, engine::Node& managers);

// The player level: the bar on the main screen ("Canvas/LevelBar", a tap opens the panel when
// it is full) and the level-up panel ("Canvas/LevelUpPanel/Window/CollectButton",
// ".../WatchButton"); and the board level.
void BuildPlayerLevel(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

// Prestige: the main-screen button ("Canvas/PrestigeButton"), the panel with its guns, stars and
// coming-soon tabs ("Canvas/PrestigePanel/Window/..."), the are-you-sure, premium and success
// panels, the celebration ("Canvas/PrestigeEffect"), and the upgrade prestige's button and panel.
void BuildPrestige(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

// The watch buttons built before the ads (the out-of-money offer) join the video buttons.
void RegisterVideoButtons(engine::Scene& scene);

// Developer actions and dump fields of the three.
void AddProgressionDevActions(std::vector<DevAction>& actions);
void DumpProgression(engine::Scene& scene, nlohmann::json& out);

}  // namespace scenes
