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

// The minigames: the pinata screen ("Canvas/PinataScreen": "Image" takes the taps, "Offer/Take"
// and "Offer/Double" after the cards) with its speed-up label ("Canvas/PinataSpeedUp"), the
// knives fight ("Canvas/KnivesPanel/Window/...": "TapButton", "CloseButton", "ExitButton",
// "WinPanel/NextFightButton", "LosePanel/WatchButton", "LosePanel/NoThanksButton") and the
// pick-a-box panel ("Canvas/PickABoxPanel/Window/Box0/Closed".."Box3/Closed", "WatchButton",
// "TakeButton").
void BuildMinigames(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

void AddMinigameDevActions(std::vector<DevAction>& actions);
void DumpMinigames(engine::Scene& scene, nlohmann::json& out);

}  // namespace scenes
