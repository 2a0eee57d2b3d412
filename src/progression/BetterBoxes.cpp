/*
 * Raises weaker minions on the board to the upgrade's level and books the extra income. Start, a
 * purchase and SetLevel all lead to RaiseBoard, which works from CurrentLevel, so the level has to
 * be set before it runs. Purchases also refresh the label, the icon and the finger helper.
 */
#include "progression/BetterBoxes.hpp"

#include "core/Cell.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelLabel.hpp"
#include "progression/UpgradeWeaponsFingerHelper.hpp"

namespace Upgrades {

void BetterBoxes::Start() {
    ShowLevelLabel(GetScene(), simpleVersionLevelText, CurrentLevel);
    Invoke(kStartRaiseDelay, [this] { RaiseBoard(); });
}

void BetterBoxes::OnUpgradeBought() {
    StoredUpgrade::OnUpgradeBought();
    RaiseNowAndLater();
    ShowLevelLabel(GetScene(), simpleVersionLevelText, CurrentLevel);
    if (betterWeaponDisplayIcon) betterWeaponDisplayIcon->OnUpgrade(CurrentLevel);
    if (upgradeWeaponsFingerHelper) upgradeWeaponsFingerHelper->OnUpgrade();
}

void BetterBoxes::ResetUpgrade() {
    StoredUpgrade::ResetUpgrade();
    RefreshRow();
}

void BetterBoxes::SetLevel(int level) {
    CurrentLevel = level;
    StoreLevel();
    RaiseNowAndLater();
}

// Running twice is harmless to the income: a minion already at the level is skipped in the second
// pass.
void BetterBoxes::RaiseNowAndLater() {
    RaiseBoard();
    Invoke(kSecondRaiseDelay, [this] { RaiseBoard(); });
}

void BetterBoxes::RaiseBoard() {
    auto* map = Get<Map>();
    if (!map) return;
    const int level = CurrentLevel;
    auto* gm = Get<GameManager>();
    for (Minion* minion : map->MinionsOnMap()) {
        if (minion->Index >= level) continue;
        // Must be read before SetLevel, since the income grows by the difference between new and
        // old production. At level 5 a minion of 3 adds production(5) minus production(3).
        const int old = minion->Index;
        minion->SetLevel(level);
        if (Cell* cell = minion->GetCell()) cell->DisplayNumber(level);
        // Coins per second follow the raised production, as they do for a merge.
        if (gm)
            gm->AddCoinsSec(gm->Math().GetCoinsAmountMinionProduce(level) -
                            gm->Math().GetCoinsAmountMinionProduce(old));
    }
    // Only a level the player has not reached yet is a discovery.
    auto* minions = Get<MinionsManager>();
    if (minions && level > minions->LastUnlockedMinion) minions->OnMinionsUpgraded(level);
}

}  // namespace Upgrades
