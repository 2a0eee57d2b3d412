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

// Tickets and their boosters: the entry point ("Canvas/TicketsButton"), the spending panel
// ("Canvas/TicketsPanel" with the claim, the ticket video and one buy button per booster), the
// claim result, the fast-forward result and the extend offer; the bonus boxes with their
// spawner, rewards and flying coin; the magnet and faster-drop timers beside the drop slider.
void BuildEvents(engine::Scene& scene, engine::Node& managers, const Tuning& tuning);

// The configuration's appliers, the store of values for features still to come, and the
// simple version (its reduced top bar and three upgrade buttons in "Main_SimpleVersion").
void BuildConfiguration(engine::Scene& scene, engine::Node& managers);
// The component that applies the configuration at start; created after every feature.
void AddConfigApplier(engine::Scene& scene, engine::Node& managers);

void AddEventsDevActions(std::vector<DevAction>& actions);
void DumpEvents(engine::Scene& scene, nlohmann::json& out);

}  // namespace scenes
