#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/DevTools.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Tuning;

namespace scenes {

// Offline earnings and the timed rewards: the welcome-back panel ("Canvas/WelcomeBackPanel" with
// its collect, watch and close buttons, "Canvas/WelcomeBackDoubledPanel"), the coins box and
// mystery box panels (their crates drop into the board's cells), the double production button
// and boost panel, the free coins button and panel, the gift button, the flying item and the gem
// storm's countdown with its falling gems ("Canvas/GemsRain/GemN").
void BuildTimedRewards(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

void AddTimedRewardsDevActions(std::vector<DevAction>& actions);
void DumpTimedRewards(engine::Scene& scene, nlohmann::json& out);

}  // namespace scenes
