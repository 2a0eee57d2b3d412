#include "core/FeatureHooks.hpp"

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "persistence/SoundManager.hpp"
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

namespace hooks {

void ShowExclamationIfEnoughCoins(engine::Scene& scene) {
    if (auto* upgrades = scene.Get<Upgrades::UpgradesManager>())
        upgrades->ShowExclamationIfEnoughCoins();
}

bool DiscoBombEnabled(engine::Scene&) { return false; }
double DiscoBombProfitFactor(engine::Scene&) { return 1.0; }
bool CoinsBoosterActivated(engine::Scene&) { return false; }
bool CoinsBoosterX10Activated(engine::Scene&) { return false; }

void PlaySound(engine::Scene& scene, Sounds sound) {
    if (auto* soundManager = scene.Get<SoundManager>()) soundManager->PlaySound(sound);
}
void PlayCoinProduceSound(engine::Scene& scene) { PlaySound(scene, Sounds::CoinProduce); }

void UnlockShopItemsUpTo(engine::Scene&, int) {}
void RestoreShopPurchases(engine::Scene&, const std::vector<std::int32_t>&) {}
void RestoreAchievements(engine::Scene&, const std::vector<std::int32_t>&,
                         const std::vector<std::int32_t>&, const std::vector<bool>&) {}

}  // namespace hooks

// The board, minions and the box drop.
namespace hooks {

TutorialStep TutorialCurrentStep(engine::Scene&) { return TutorialStep::Finished; }
void TutorialOnSecondCrateUnlock(engine::Scene&) {}
void TutorialOnMinionsMerged(engine::Scene&) {}
void HideTutorialFourthStep(engine::Scene&) {}

int FasterBoxesLevel(engine::Scene& scene) {
    auto* upgrade = UpgradeAt<Upgrades::FasterBoxes>(scene, Upgrades::kFasterBoxesPosition);
    return upgrade ? upgrade->CurrentLevel : 0;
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

bool SecondChanceActive(engine::Scene&) { return false; }
void WeaponCameFromDoubleBox(engine::Scene&) {}

void SaveGame(engine::Scene& scene) {
    if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
}

void OpenNftPackOffer(engine::Scene&) {}
void HideNftPackOffer(engine::Scene&) {}

void SpawnRateMeBox(engine::Scene&, int) {}
void DropCardBox(engine::Scene&) {}
void StartWeaponsBoxFirstDrop(engine::Scene&) {}
void StartDiscoBombTimer(engine::Scene&) {}
void CollectionOnNewMinion(engine::Scene&, int) {}
void InterstitialsOnNewMinion(engine::Scene&, int) {}

bool StrongerMinionActive(engine::Scene&) { return false; }
void ShowInterstitialAfterMinigame(engine::Scene&) {}

bool CanStartWeaponDelivery(engine::Scene&) { return false; }
void StartWeaponDelivery(engine::Scene&) {}
void WeaponBoxReward(engine::Scene&, bool) {}
void TwoInOneReward(engine::Scene&) {}
void GoldenBoxWatchVideo(engine::Scene&) {}
void RestartWeaponBoxSpawner(engine::Scene&) {}

bool RoundBoosterOfferAvailable(engine::Scene&) { return false; }
void OfferRoundBooster(engine::Scene&, int, float, int) {}
void InitLockableCells(engine::Scene&) {}

}  // namespace hooks

// Prestige.
namespace hooks {

void StopWeaponsDelivery(engine::Scene&) {}
bool CardsEventPrestigeFree(engine::Scene&) { return false; }

}  // namespace hooks
