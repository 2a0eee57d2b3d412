#include "progression/FasterBoxes.hpp"

#include "core/Clicker.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelLabel.hpp"

namespace Upgrades {

void FasterBoxes::Start() { ApplyInterval(); }

void FasterBoxes::OnUpgradeBought() {
    StoredUpgrade::OnUpgradeBought();
    ApplyInterval();
}

void FasterBoxes::ResetUpgrade() {
    StoredUpgrade::ResetUpgrade();  // the prestige puts the drop timer back itself
    RefreshRow();
}

void FasterBoxes::ApplyInterval() {
    if (auto* clicker = Get<Clicker>()) clicker->DecreaseTimer(CurrentLevel);
    ShowLevelLabel(GetScene(), simpleVersionLevelText, CurrentLevel);
}

}  // namespace Upgrades
