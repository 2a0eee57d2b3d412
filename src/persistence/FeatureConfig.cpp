/*
 * Ties configuration keys to the optional fields of this object in Awake, so that the handler can
 * fill them. Without a ConfigHandler nothing is bound and the fields stay empty.
 */
#include "persistence/FeatureConfig.hpp"

#include "core/FeatureHooks.hpp"
#include "persistence/ConfigHandler.hpp"

void FeatureConfig::Awake() {
    auto* config = Get<ConfigHandler>();
    if (!config) return;
    auto bind = [&](std::string_view key, auto* field) { config->Bind(*this, key, field); };
    bind("banner_enabled", &bannerEnabled);
    // Reads through Switch, so a cohort text that is neither "true" nor "false" leaves the field
    // as it was.
    config->Bind(*this, "level_up", [this](const ConfigValue& value) {
        if (auto on = value.Switch()) playerLevelEnabled = *on;
    });
    bind("x2_boost_length", &doubleProductionMinutes);
    // The flying item belongs to the simple version.
    auto simple = [this] { return hooks::SimpleVersionEnabled(GetScene()); };
    // The scene check is handed over as a callable with each flying item key; nothing here
    // evaluates it.
    config->Bind(*this, "flying_item_enabled", &flyingItemEnabled, simple);
    config->Bind(*this, "flying_item_frequency", &flyingItemFrequency, simple);
    config->Bind(*this, "flying_item_speed", &flyingItemSpeed, simple);
    bind("xp_to_level_up_factor", &xpToLevelUpFactor);
    bind("upgrades_prestige_enabled", &upgradesPrestigeEnabled);
    bind("ab_test_new_users", &abTestNewUsers);
}
