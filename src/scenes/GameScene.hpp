#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// Builds the portrait game screen on the 720 x 1280 reference canvas and creates the game's
// components in their start-up order.
void BuildGameScene(engine::Scene& scene);

}  // namespace scenes
