/*
 * Spreads configuration texts over the game's features. ApplyConfig walks a whole record in a
 * fixed order and ApplyParametherFromABTest brings in one cohort value; both pass their keys to
 * ApplyKey, which picks the target by name, except for the simple version switch, which has its
 * own method. A Reader turns each text into a value or logs a refusal, so numeric targets are
 * written only with usable numbers. Source marks the few keys that a record and a cohort treat
 * differently. Targets are fields of FeatureConfig, feature components or hooks, and a component
 * the scene lacks is skipped.
 */
#include "persistence/ConfigHandler.hpp"

#include <functional>
#include <optional>

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/MagnetMerge.hpp"
#include "events/TicketBoosters.hpp"
#include "persistence/ConfigKeys.hpp"
#include "persistence/FeatureConfig.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/parseJSON.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/SuperUpgrade.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

using GameEvents::EventType;

// The keys of a record in the order they are applied.
const std::vector<std::string_view>& ApplyOrder() {
    // A new key needs an entry here as well as a branch in ApplyKey, or a record will never apply
    // it. "simple_version_enabled" is absent because ApplyConfig handles it before the walk. The
    // order also matters for "interstitials_first_level_up", which has to stay behind the other
    // interstitial keys.
    static const std::vector<std::string_view> order{
        "interstitials_level_up", "interstitials_upgrade", "interstitials_new_weapon_discovery",
        "banner_enabled", "interstitials_frequency", "interstitials_first_time_delay",
        "interstitials_first_level_up",
        "weapons_delivery_weapons_count", "bonus_frequency_pinata_first", "bonus_frequency_pinata_second",
        "bonus_frequency_pinata_third", "BoosterBoxTimeMin", "BoosterBoxTimeMax",
        "instant_bonus_fast_spawn", "instant_bonus_coins", "instant_bonus_magnet", "x2timeboost_bonus",
        "level_up",
        "not_enough_money_upgrade_for_rv", "not_enough_money_upgrade_for_rv_frequency", "x2_boost_length",
        "fast_forward_tickets_cost", "weapon_box_tickets_cost", "magnet_tickets_cost",
        "faster_weapon_drop_tickets_cost", "extend_bonus_for_rv", "extend_bonus_frequency",
        "extend_bonus_seconds_left_to_display_offer",
        "instant_bonus_boogiebomb", "boogiebomb_multiplyspeed_factor", "boogiebomb_multiplyprofit_factor",
        "boogiebomb_frequency", "boogiebomb_duration", "weapons_delivery_first_spawn_time",
        "weapons_delivery_frequency", "super_upgrade_frequency", "super_upgrade_chance", "super_upgrade_power",
        "golden_weapons_box", "golden_weapons_box_frequency",
        "round_boosters_frequency", "round_booster_duration", "speed_round_booster_enable",
        "coins_round_booster_enable", "magnet_round_booster_enable",
        "speed_upgrade_cost_factor", "weapons_upgrade_cost_factor", "profit_upgrade_cost_factor",
        "flying_item_enabled", "flying_item_frequency", "flying_item_speed",
        "xp_to_level_up_factor",
        "upgrades_prestige_enabled",
        "ab_test_new_users",
    };
    return order;
}

// The debug text lists the interstitial, banner, bonus-box wait, bonus-pool and player-level
// values (the disco bomb's switch is not one of the pool's).
bool DebugListed(std::string_view key) {
    // The pool switches are spelled out because a test for the prefix "instant_bonus_" would also
    // let "instant_bonus_boogiebomb" through.
    return key.starts_with("interstitials_") || key == "banner_enabled" || key.starts_with("BoosterBox") ||
           key == "instant_bonus_fast_spawn" || key == "instant_bonus_coins" || key == "instant_bonus_magnet" ||
           key == "x2timeboost_bonus" || key == "level_up";
}

// Reads one value for its key; a value that cannot be applied is logged and nothing is set.
class Reader {
public:
    // The Reader keeps a view of the key and a reference to the value, so it must not outlive the
    // caller's strings. For a key outside the table `_definition` is null and the rule against
    // zero does not apply.
    Reader(engine::Log& log, std::string_view key, const std::string& value)
        : _log(log), _key(key), _value(value), _definition(FindConfigKey(key)) {}

    // Zero passes unless the key is marked positive, and a negative number is refused for each
    // key: "0" gives 0, "-1" is out of range and "2.5" is not a whole number.
    std::optional<int> Int() const {
        auto number = ConfigInt(_value);
        if (!number) return Refuse("is not a whole number");
        if (*number < 0 || (_definition && _definition->positive && *number == 0)) return Refuse("is out of range");
        return number;
    }
    std::optional<float> Float() const {
        auto number = ConfigFloat(_value);
        if (!number) return Refuse<float>("is not a number");
        // The upper limit keeps the cast below within what a float can hold, about 3.4e38, so
        // "1e39" is refused. Zero is refused for a positive key such as "xp_to_level_up_factor"
        // but accepted for "flying_item_speed".
        if (*number < 0 || (_definition && _definition->positive && *number <= 0) || *number > 3.0e38)
            return Refuse<float>("is out of range");
        return static_cast<float>(*number);
    }
    // True and False are not opposites: for a text such as "yes" both return false. PoolKey and
    // the "level_up" branch depend on this third case.
    bool True() const { return ConfigTrue(_value); }
    bool False() const { return ConfigFalse(_value); }

private:
    // Returns the empty optional itself, so that a reader can log and leave in one statement; the
    // default type serves Int, and Float names its own.
    template <typename T = int>
    std::optional<T> Refuse(const char* why) const {
        _log.Warning("config: " + std::string(_key) + " = \"" + _value + "\" " + why +
                     "; the feature keeps its value");
        return std::nullopt;
    }
    engine::Log& _log;
    std::string_view _key;
    const std::string& _value;
    const ConfigKey* _definition;
};

// An empty optional, which is what a refused text yields, leaves the target as it was.
template <typename T, typename V>
void Set(std::optional<V> value, T& target) {
    if (value) target = static_cast<T>(*value);
}

// A text that is neither true nor false leaves the pool unchanged, without a log line.
void PoolKey(GameEvents::BoxesSpawner* spawner, EventType type, const Reader& read) {
    if (!spawner) return;
    if (read.False())
        spawner->RemoveBox(type);
    else if (read.True())
        spawner->AddBox(type);
}

}  // namespace

// Only appends; the label is not refreshed here, so ApplyConfig can add many lines and refresh
// once at the end.
void ConfigHandler::Debug(std::string_view key, const std::string& value) {
    debugText += "\n" + std::string(key) + ": " + value;
}

void ConfigHandler::AddDebugText(const std::string& text) {
    debugText += text;
    RefreshLabel();
}

void ConfigHandler::RefreshLabel() {
    // The label and its text part may each be missing; `debugText` goes on collecting, and a later
    // refresh shows all of it.
    if (debugLabel && debugLabel->text) debugLabel->text->text = debugText;
}

void ConfigHandler::ApplySimpleVersion(const std::string& value, Source source) {
    engine::Scene& scene = GetScene();
    auto* simple = Get<SimpleVersion>();
    platform::Prefs* prefs = scene.Services().prefs;
    const bool active = scene.Name() == SimpleVersion::kSceneName;
    // Once the sticky switch is on, a record's value is not even looked at, so "false" in a new
    // document does not bring the normal game back. A cohort value skips this block and is judged
    // by its text alone.
    if (source == Source::Record && SimpleVersion::Sticky(scene)) {
        if (simple) simple->Enabled = true;
        if (!active) {
            scene.GetLog().Info("load simple scene");
            scene.LoadScene(SimpleVersion::kSceneName);
        }
        return;
    }
    // Any text but "true" ends here and changes nothing; in particular it does not clear a stored
    // switch.
    if (!ConfigTrue(value)) return;
    // The switch is stored before the scene is compared, so it is kept even when the simple scene
    // is already running. Without a preference store the scene is still loaded, but nothing is
    // remembered.
    if (prefs) prefs->SetInt(SimpleVersion::kKey, 1);
    if (active) return;
    scene.GetLog().Info("load simple scene");
    scene.LoadScene(SimpleVersion::kSceneName);
}

void ConfigHandler::ApplyConfig(const parseJSON& config) {
    // This has to come before the walk: it can set SimpleVersion::Enabled, which ApplyKey reads
    // before it accepts the flying item keys and the profit cost factor.
    ApplySimpleVersion(config.GetValue("simple_version_enabled"), Source::Record);
    for (std::string_view key : ApplyOrder()) {
        std::string value = config.GetValue(key);
        // An empty text would be refused by Reader::Float and logged, so a record without this key
        // gets the table's own 4.5.
        if (key == "xp_to_level_up_factor" && value.empty()) value = "4.5";
        ApplyKey(key, value, Source::Record);
        if (DebugListed(key)) Debug(key, value);
        // This is the last interstitial key in ApplyOrder, so whoever sees the flag finds the
        // frequency, first delay and first level already written. It is raised even when this
        // key's own value was refused.
        if (key == "interstitials_first_level_up")
            if (auto* pending = Get<FeatureConfig>()) pending->interstitialTimerRestarted = true;
    }
    applied = true;
    RefreshLabel();
}

// Each pair is noted in the debug text, but only a key of the table reaches ApplyKey. An unknown
// name therefore leaves a debug line and no other effect, and so does
// "pinata_more_visible_rv_button", which is in the table but has no branch there.
void ConfigHandler::ApplyParametherFromABTest(const std::string& key, const std::string& value) {
    debugText += "\n\nABTests: " + key + " " + value;
    if (key == "simple_version_enabled")
        ApplySimpleVersion(value, Source::Cohort);
    else if (key != "pinata_more_visible_rv_button" && FindConfigKey(key))
        ApplyKey(key, value, Source::Cohort);
    RefreshLabel();
}

// The components are looked up again on each call, so no pointer is kept from one scene to the
// next. Each branch tests its own component before writing to it.
void ConfigHandler::ApplyKey(std::string_view key, const std::string& value, Source source) {
    engine::Scene& scene = GetScene();
    const Reader read(scene.GetLog(), key, value);
    auto* pending = Get<FeatureConfig>();
    auto* spawner = Get<GameEvents::BoxesSpawner>();
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    auto* magnet = Get<Tickets::MagnetMerge>();
    auto* faster = Get<Tickets::FasterWeaponDrop>();
    auto* weaponBox = Get<Tickets::DropWeaponBox>();
    auto* fastForward = Get<Tickets::FastForwardTime>();
    auto* extend = Get<Tickets::ExtendBonusForVideo>();
    auto* super = Get<Upgrades::SuperUpgrade>();
    auto* offer = Get<Upgrades::UpgradeForVideoIfNotEnoughCoins>();
    // The cast gives null when there is no upgrade at that position or when it is of another type;
    // the three pinata frequencies are then skipped.
    auto* storms = upgrades ? dynamic_cast<Upgrades::MoreStorms*>(upgrades->At(Upgrades::kMoreStormsPosition)) : nullptr;
    const bool simple = hooks::SimpleVersionEnabled(scene);
    // Writes one FeatureConfig field through a member pointer, and only when the component exists
    // and the optional holds a value. A refused number thus needs no test in the branches.
    auto store = [&](auto member, auto value) {
        if (pending && value) pending->*member = *value;
    };
    using F = FeatureConfig;

    // For plain switches like this one, any text but "true" means off. The optional is therefore
    // always filled, and an odd text is not logged.
    if (key == "interstitials_level_up") store(&F::interstitialsLevelUp, std::optional<bool>(read.True()));
    else if (key == "interstitials_upgrade") store(&F::interstitialsUpgrade, std::optional<bool>(read.True()));
    else if (key == "interstitials_new_weapon_discovery")
        store(&F::interstitialsNewWeaponDiscovery, std::optional<bool>(read.True()));
    else if (key == "banner_enabled") {
        // A record also hides a banner it switches off; a cohort value only sets the switch.
        store(&F::bannerEnabled, std::optional<bool>(read.True()));
        if (auto* ads = Get<Ads::AdsManager>()) {
            if (source == Source::Record)
                ads->OnLoadedBannerSettingsFromConfig(read.True());
            else
                ads->BannerEnabledInConfig = read.True();
        }
    }
    else if (key == "interstitials_frequency") store(&F::interstitialsFrequency, read.Int());
    else if (key == "interstitials_first_time_delay") store(&F::interstitialsFirstTimeDelay, read.Int());
    else if (key == "interstitials_first_level_up") store(&F::interstitialsFirstLevelUp, read.Int());
    else if (key == "weapons_delivery_weapons_count") store(&F::weaponsToSpawn, read.Int());
    else if (key == "bonus_frequency_pinata_first") { if (storms) Set(read.Int(), storms->frequencyPinataFirst); }
    else if (key == "bonus_frequency_pinata_second") { if (storms) Set(read.Int(), storms->frequencyPinataSecond); }
    else if (key == "bonus_frequency_pinata_third") { if (storms) Set(read.Int(), storms->frequencyPinataThird); }
    else if (key == "BoosterBoxTimeMin") { if (spawner) Set(read.Int(), spawner->SpawnBoxMinSec); }
    else if (key == "BoosterBoxTimeMax") { if (spawner) Set(read.Int(), spawner->SpawnBoxMaxSec); }
    else if (key == "instant_bonus_fast_spawn") PoolKey(spawner, EventType::WeaponBox, read);
    else if (key == "instant_bonus_coins") PoolKey(spawner, EventType::CoinsBox, read);
    else if (key == "instant_bonus_magnet") PoolKey(spawner, EventType::MagnetBox, read);
    else if (key == "x2timeboost_bonus") PoolKey(spawner, EventType::SpeedBoostBox, read);
    else if (key == "level_up") {
        // A record turns the player level off for any text but "true"; a cohort only on "false".
        std::optional<bool> on;
        if (read.True()) on = true;
        else if (source == Source::Record || read.False()) on = false;
        // `on` stays empty for a cohort text such as "maybe", and then neither the stored field
        // nor the hook is touched; the same text in a record gives false and switches the level
        // off.
        if (on) {
            store(&F::playerLevelEnabled, on);
            hooks::SetPlayerLevelEnabled(scene, *on);
        }
    }
    else if (key == "not_enough_money_upgrade_for_rv") { if (offer) offer->FeatureEnabled = read.True(); }
    else if (key == "not_enough_money_upgrade_for_rv_frequency") { if (offer) Set(read.Int(), offer->FrequencySec); }
    else if (key == "x2_boost_length") {
        // The value is read once and kept, because each call of Int on a bad text would log the
        // refusal again.
        const auto minutes = read.Int();
        store(&F::doubleProductionMinutes, minutes);
        if (minutes) hooks::SetX2BoostLength(scene, *minutes);
    }
    else if (key == "fast_forward_tickets_cost") { if (fastForward) if (auto c = read.Int()) fastForward->TicketsCost(*c); }
    else if (key == "weapon_box_tickets_cost") { if (weaponBox) if (auto c = read.Int()) weaponBox->TicketsCost(*c); }
    else if (key == "magnet_tickets_cost") { if (magnet) if (auto c = read.Int()) magnet->TicketsCost(*c); }
    else if (key == "faster_weapon_drop_tickets_cost") { if (faster) if (auto c = read.Int()) faster->TicketsCost(*c); }
    else if (key == "extend_bonus_for_rv") { if (extend) extend->FeatureEnabled = read.True(); }
    else if (key == "extend_bonus_frequency") { if (extend) Set(read.Int(), extend->FrequencyTimerSec); }
    else if (key == "extend_bonus_seconds_left_to_display_offer") { if (extend) Set(read.Int(), extend->SecondsLeftToDisplayOffer); }
    else if (key == "instant_bonus_boogiebomb") store(&F::discoBombEnabled, std::optional<bool>(read.True()));
    else if (key == "boogiebomb_multiplyspeed_factor") store(&F::discoBombSpeedFactor, read.Float());
    else if (key == "boogiebomb_multiplyprofit_factor") store(&F::discoBombProfitFactor, read.Float());
    else if (key == "boogiebomb_frequency") store(&F::discoBombFrequency, read.Float());
    else if (key == "boogiebomb_duration") store(&F::discoBombDuration, read.Float());
    else if (key == "weapons_delivery_first_spawn_time") store(&F::weaponsBoxFirstDropTime, read.Float());
    else if (key == "weapons_delivery_frequency") store(&F::weaponsBoxFrequency, read.Float());
    else if (key == "super_upgrade_frequency") { if (super) Set(read.Int(), super->Frequency); }
    else if (key == "super_upgrade_chance") { if (super) Set(read.Int(), super->Chance); }
    else if (key == "super_upgrade_power") { if (super) Set(read.Int(), super->Power); }
    else if (key == "golden_weapons_box") store(&F::goldenBoxEnabled, std::optional<bool>(read.True()));
    else if (key == "golden_weapons_box_frequency") store(&F::goldenBoxFrequency, read.Int());
    else if (key == "round_boosters_frequency") { if (spawner) Set(read.Int(), spawner->SimpleVersionRoundBoostersFrequency); }
    else if (key == "round_booster_duration") { if (spawner) Set(read.Int(), spawner->SimpleVersionRoundBoostersDuration); }
    else if (key == "speed_round_booster_enable") { if (spawner) spawner->SpeedRoundBoosterEnable = read.True(); }
    else if (key == "coins_round_booster_enable") { if (spawner) spawner->CoinsRoundBoosterEnable = read.True(); }
    else if (key == "magnet_round_booster_enable") { if (spawner) spawner->MagnetRoundBoosterEnable = read.True(); }
    else if (key == "speed_upgrade_cost_factor" || key == "weapons_upgrade_cost_factor" ||
             key == "profit_upgrade_cost_factor") {
        const bool profit = key == "profit_upgrade_cost_factor";
        // The profit factor needs both the simple version and a list of at least 12 upgrades; with
        // 11 it is skipped, while the speed and weapons factors still apply. Leaving the method
        // here loses nothing, as no step follows the chain.
        if (!upgrades || (profit && (!simple || upgrades->Upgrades.size() < 12))) return;
        // Only the three keys tested above reach this choice, so the last position stands for
        // "weapons_upgrade_cost_factor".
        const int position = key == "speed_upgrade_cost_factor" ? Upgrades::kFasterBoxesPosition
                             : profit                           ? Upgrades::kProfitPosition
                                                                : Upgrades::kBetterBoxesPosition;
        if (Upgrades::UpgradeBase* upgrade = upgrades->At(position)) {
            // A refused factor keeps the old multiplier, and the upgrades' display is updated only
            // when a new one has been set.
            if (auto factor = read.Float()) {
                upgrade->PriceMultiplier = *factor;
                upgrades->UpdateUpgradesUI();
            }
        }
    }
    else if (key == "flying_item_enabled") { if (simple) store(&F::flyingItemEnabled, std::optional<bool>(read.True())); }
    else if (key == "flying_item_frequency") { if (simple) store(&F::flyingItemFrequency, read.Float()); }
    else if (key == "flying_item_speed") { if (simple) store(&F::flyingItemSpeed, read.Float()); }
    else if (key == "xp_to_level_up_factor") {
        // The factor goes both to the stored field and to the hook, which is called even in a
        // scene without FeatureConfig. Zero never gets this far, since the table marks the key as
        // positive.
        if (auto factor = read.Float()) {
            store(&F::xpToLevelUpFactor, factor);
            hooks::SetPlayerLevelExpFactor(scene, *factor);
        }
    }
    else if (key == "upgrades_prestige_enabled") {
        store(&F::upgradesPrestigeEnabled, std::optional<bool>(read.True()));
        hooks::SetUpgradesPrestigeEnabled(scene, read.True());
    }
    else if (key == "ab_test_new_users") store(&F::abTestNewUsers, read.Int());
}
