#pragma once

#include "feature/Module.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Vantor {

// The NFT layer's screens around its board and market: the settings tab, the home, leaderboard
// and rewards panels, the video rewards, the ETH top-up, the welcome back, the rate-us prompt and
// the developer panel. Built into the layer's own scene after its board and bottom bar.
void BuildNftLayerScreens(engine::Scene& scene, engine::Node& managers);

// What the back key closes of these screens, topmost first, put after the error panel's step.
void RegisterNftLayerBackSteps(engine::Scene& scene);

// Their developer actions and their part of the dump (no build of the game scene).
feature::Module NftLayerModule();

}  // namespace Vantor
