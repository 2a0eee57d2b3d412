#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace Vantor {
struct ServiceSettings;
}

namespace scenes {

// The NFT layer's own scene: sign-in, the board with its market cell, the market tab, the
// bottom bar with the way back to the classic game, and their panels.
void BuildNftScene(engine::Scene& scene);

// The settings of assets/nft-service.json with the host's service root, if it gave one.
Vantor::ServiceSettings NftServiceSettings(engine::Scene& scene);

// Points the settings at a service root: the API under "/api/v0.4", prices and time at the root.
void PointAtService(Vantor::ServiceSettings& settings, const std::string& serviceUrl);

}  // namespace scenes
