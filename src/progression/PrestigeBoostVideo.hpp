#pragma once

namespace engine {
class Scene;
}

namespace Prestige {

// The prestige boost's video pays the prestige of the version being played (the upgrade
// prestige in the simple version, the gold prestige otherwise). Either prestige offers it in
// its Awake; the first one that does keeps it.
void OfferPrestigeBoostVideo(engine::Scene& scene);

}  // namespace Prestige
