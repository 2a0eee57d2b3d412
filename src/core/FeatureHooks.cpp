// The neutral answers of the hooks whose features are still to come. A feature that lands takes
// its hooks' bodies into its own folder; this file only shrinks.
#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"

namespace hooks {

bool CoinsBoosterX10Activated(engine::Scene&) { return false; }

}  // namespace hooks

// The board, minions and the box drop.
namespace hooks {


bool SecondChanceActive(engine::Scene&) { return false; }

void OpenNftPackOffer(engine::Scene&) {}
void HideNftPackOffer(engine::Scene&) {}

bool StrongerMinionActive(engine::Scene&) { return false; }
void ShowInterstitialAfterMinigame(engine::Scene&) {}

bool RoundBoosterOfferAvailable(engine::Scene&) { return false; }
void OfferRoundBooster(engine::Scene&, int, float, int) {}
void InitLockableCells(engine::Scene&) {}

}  // namespace hooks

// Prestige.
namespace hooks {

bool CardsEventPrestigeFree(engine::Scene&) { return false; }

}  // namespace hooks
