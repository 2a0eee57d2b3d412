#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Game;
class Scene;
}  // namespace engine

namespace scenes {

// Build order of the game's scenes: index 0 is the first (loading) scene, 1 the game scene, 3 the
// NFT layer ("Nft"), entered from the game scene's wallet button.
enum SceneIndex { kFirstScene = 0, kGameScene = 1, kSimpleVersionScene = 2, kNftScene = 3 };

const std::vector<std::string>& SceneNames();

// The factory every host hands to engine::Game.
std::unique_ptr<engine::Scene> BuildScene(engine::Game& game, int index);

}  // namespace scenes
