// What the saved game hands the shop after loading the first edition's save file.
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/shop/Shop.hpp"

namespace hooks {

void UnlockShopItemsUpTo(engine::Scene& scene, int lastItem) {
    if (auto* shop = scene.Get<MinionShop::Shop>()) shop->UnlockItemsUpTo(lastItem);
}

void RestoreShopPurchases(engine::Scene& scene, const std::vector<std::int32_t>& counts) {
    if (auto* shop = scene.Get<MinionShop::Shop>()) shop->RestorePurchases(std::vector<int>(counts.begin(), counts.end()));
}

}  // namespace hooks
