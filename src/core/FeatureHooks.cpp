// The neutral answers of the hooks whose features are still to come. A feature that lands takes
// its hooks' bodies into its own folder; this file only shrinks.
#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"

namespace hooks {

void UnlockShopItemsUpTo(engine::Scene&, int) {}
void RestoreShopPurchases(engine::Scene&, const std::vector<std::int32_t>&) {}
void RestoreAchievements(engine::Scene&, const std::vector<std::int32_t>&,
                         const std::vector<std::int32_t>&, const std::vector<bool>&) {}

}  // namespace hooks

// The board, minions and the box drop.
namespace hooks {

void OpenNftPackOffer(engine::Scene&) {}
void HideNftPackOffer(engine::Scene&) {}


}  // namespace hooks
