/*
 * Keeps the drop timer and the level label in step with the upgrade level, at the start and after
 * each purchase.
 */
#include "progression/FasterBoxes.hpp"

#include <algorithm>
#include <string>

#include "core/Clicker.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelLabel.hpp"

namespace Upgrades {

// A MaxLevel of 10 allows 0 to 9. The inner max keeps the upper bound from falling below 0, which
// clamp does not permit.
int FasterBoxes::Level() const { return std::clamp(CurrentLevel, 0, std::max(MaxLevel - 1, 0)); }

void FasterBoxes::Start() {
    if (const int level = Level(); level != CurrentLevel) {
        GetScene().GetLog().Warning("Faster boxes: the stored level " + std::to_string(CurrentLevel) +
                                    " is outside 0 to " + std::to_string(std::max(MaxLevel - 1, 0)) +
                                    "; using " + std::to_string(level) + ".");
        CurrentLevel = level;
    }
    ApplyInterval();
}

void FasterBoxes::OnUpgradeBought() {
    // Runs first, so that the interval follows the level it leaves.
    StoredUpgrade::OnUpgradeBought();
    ApplyInterval();
}

void FasterBoxes::ResetUpgrade() {
    StoredUpgrade::ResetUpgrade();  // the prestige puts the drop timer back itself
    RefreshRow();
}

void FasterBoxes::ApplyInterval() {
    if (auto* clicker = Get<Clicker>()) clicker->DecreaseTimer(Level());
    ShowLevelLabel(GetScene(), simpleVersionLevelText, Level());
}

}  // namespace Upgrades
