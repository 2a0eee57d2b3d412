#include "core/FeatureHooks.hpp"

#include "engine/Scene.hpp"
#include "progression/BetterBoxes.hpp"
#include "progression/DoubledBoxes.hpp"
#include "progression/ExtraTierBox.hpp"
#include "progression/FasterBoxes.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

// The upgrade at a list position, when it is the kind the caller expects.
template <typename T>
T* UpgradeAt(engine::Scene& scene, int position) {
    auto* upgrades = scene.Get<Upgrades::UpgradesManager>();
    return upgrades ? dynamic_cast<T*>(upgrades->At(position)) : nullptr;
}

}  // namespace

// What the core asks of the upgrades: the refresh of the affordable marker and the four box
// upgrades the drop reads.
namespace hooks {

void ShowExclamationIfEnoughCoins(engine::Scene& scene) {
    if (auto* upgrades = scene.Get<Upgrades::UpgradesManager>())
        upgrades->ShowExclamationIfEnoughCoins();
}

int FasterBoxesLevel(engine::Scene& scene) {
    auto* upgrade = UpgradeAt<Upgrades::FasterBoxes>(scene, Upgrades::kFasterBoxesPosition);
    return upgrade ? upgrade->Level() : 0;
}

int BetterBoxesLevel(engine::Scene& scene) {
    auto* upgrade = UpgradeAt<Upgrades::BetterBoxes>(scene, Upgrades::kBetterBoxesPosition);
    return upgrade ? upgrade->GetMinionIndex() : 0;
}

bool CanSpawnDoubleBox(engine::Scene& scene) {
    auto* upgrade = UpgradeAt<Upgrades::DoubledBoxes>(scene, Upgrades::kDoubledBoxesPosition);
    return upgrade && upgrade->CanSpawnDoubleBox();
}

bool CanSpawnExtraTierBox(engine::Scene& scene) {
    auto* upgrade = UpgradeAt<Upgrades::ExtraTierBox>(scene, Upgrades::kExtraTierBoxPosition);
    return upgrade && upgrade->CanSpawnExtraTierBox();
}

}  // namespace hooks
