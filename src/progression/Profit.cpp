#include "progression/Profit.hpp"

#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelLabel.hpp"

namespace Upgrades {

void Profit::Start() { Apply(); }

void Profit::OnUpgradeBought() {
    StoredUpgrade::OnUpgradeBought();
    Apply();
}

// The bonus stays until the next start or purchase recomputes it, as the game always did.
void Profit::ResetUpgrade() {
    StoredUpgrade::ResetUpgrade();
    RefreshRow();
}

void Profit::Apply() {
    if (auto* gm = Get<GameManager>()) gm->TotalGold = kGoldPerLevel * CurrentLevel;
    ShowLevelLabel(GetScene(), simpleVersionProfitText, CurrentLevel);
}

}  // namespace Upgrades
