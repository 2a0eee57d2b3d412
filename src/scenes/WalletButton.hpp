#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// The main screen's way into the NFT layer: saves the game, then loads the NFT scene.
void BuildWalletButton(engine::Scene& scene);

}  // namespace scenes
