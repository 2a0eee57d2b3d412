/*
 * Keeps an upgrade's level in memory and in the preferences under its key. Buying and resetting
 * change the member first and then store it, so both agree after each step.
 */
#include "progression/UpgradeBase.hpp"

#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/UpgradeUIItem.hpp"

namespace Upgrades {

void StoredUpgrade::LoadLevel() { CurrentLevel = ReadInt(_key); }

void StoredUpgrade::OnUpgradeBought() {
    CurrentLevel += 1;
    StoreLevel();
}

void StoredUpgrade::ResetUpgrade() {
    CurrentLevel = 0;
    StoreLevel();
}

void StoredUpgrade::StoreLevel() { WriteInt(_key, CurrentLevel); }

int StoredUpgrade::ReadInt(const std::string& key) const {
    platform::Prefs* prefs = GetScene().Services().prefs;
    // Missing preferences or a key not yet written give 0, so a new upgrade starts with nothing
    // bought.
    return prefs ? prefs->GetInt(key, 0) : 0;
}

void StoredUpgrade::WriteInt(const std::string& key, int value) {
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(key, value);
}

void StoredUpgrade::RefreshRow() {
    if (UIItem) UIItem->UpdateUI(*this);
}

}  // namespace Upgrades
