/*
 * Gives an upgrade row several levels at once after a video and shows the reward window for it.
 * The levels are applied as soon as the window is shown; the tap on it only hides it, so closing
 * the game before that tap does not skip the grant.
 */
#include "progression/SuperUpgrade.hpp"

#include <algorithm>
#include <string>

#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "progression/UpgradeUIItem.hpp"

namespace Upgrades {

void SuperUpgrade::Awake() {
    ConfigHandler::BindIn(*this, "super_upgrade_frequency", &Frequency);
    ConfigHandler::BindIn(*this, "super_upgrade_chance", &Chance);
    ConfigHandler::BindIn(*this, "super_upgrade_power", &Power);
}

int SuperUpgrade::LevelsFor(const UpgradeUIItem& row) const {
    const int current = row.GetCurrentLevel();
    const int max = row.GetMaxLevel();
    // The row is never lifted past max - 1. With Power 5 and max 20, level 10 gains 5, level 17
    // gains 2 and level 15 gains 4, ending at 19.
    const int levels = current + Power < max ? Power : max - 1 - current;
    return std::max(levels, 0);  // a level stored above the top grants nothing, not a minus
}

void SuperUpgrade::ShowRewardOnVideoWatched(UpgradeUIItem& row) {
    if (reward) {
        reward->SetActive(true);
        reward->SetAsLastSibling();
    }
    engine::Node* rowIcon = row.GetIconImage();
    if (iconImage && iconImage->image && rowIcon && rowIcon->image)
        iconImage->image->sprite = rowIcon->image->sprite;
    if (iconImage) iconImage->SetTrigger("Appear");
    if (rewardText) rewardText->SetTrigger("Appear");

    // Counted once before the grant, because LevelsFor depends on the row's current level; label
    // and grant then agree.
    const int levels = LevelsFor(row);
    if (rewardText && rewardText->text) rewardText->text->text = "+" + std::to_string(levels);
    row.ApplySuperUpgrade(levels);
    hooks::SendAnalyticsEvent(GetScene(), "super_upgrade_shown", {});
}

void SuperUpgrade::OnClick_GetReward() {
    if (reward) reward->SetActive(false);
}

}  // namespace Upgrades
