/*
 * Checks how configuration values travel from a record through ConfigHandler to the features bound
 * to its keys. The handler stores what it receives, so a feature that binds late is given the
 * stored values at once, first the record's and then the cohort's, just as an early feature had
 * them. LateFeature stands for such a feature, and its list of switches shows the order in which
 * values arrive. Number parsing and the fixed order of the keys are tested as well.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "EventsFixture.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/ConfigKeys.hpp"
#include "persistence/parseJSON.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

// A feature that lands after the configuration came: it binds as it wakes, like every feature.
class LateFeature : public engine::Component {
public:
    int boxWait = 0;
    float priceFactor = 0;
    // Keeps every value taken and not just the last, because the tests compare the whole sequence.
    std::vector<std::string> levelSwitches;  // "on"/"off" per value taken, in order

    void Awake() override {
        // The handler writes straight into this member, so the binding may last only as long as
        // the component; passing *this ties the two together.
        ConfigHandler::BindIn(*this, "BoosterBoxTimeMin", &boxWait);
        ConfigHandler::BindIn(*this, "speed_upgrade_cost_factor", &priceFactor);
        ConfigHandler::BindIn(*this, "level_up", [this](const ConfigValue& value) {
            // Switch() gives nothing for a text it cannot use, and such a value leaves no entry in
            // the list.
            if (auto on = value.Switch()) levelSwitches.push_back(*on ? "on" : "off");
        });
    }
};

TEST(ConfigBinding, AFeatureThatBindsLateGetsTheRecordAndTheCohortValuesInTheirOrder) {
    EventsFixture f;
    ASSERT_TRUE(f.Apply(
        R"("BoosterBoxTimeMin": "70", "speed_upgrade_cost_factor": "2.5", "level_up": "maybe")"));
    auto& handler = f.Get<ConfigHandler>();
    handler.ApplyParametherFromABTest("level_up", "TRUE");
    handler.ApplyParametherFromABTest("level_up", "maybe");  // a cohort value: changes nothing
    handler.ApplyParametherFromABTest("BoosterBoxTimeMin", "12.5");  // refused: not a whole number

    auto& late = f.scene->Add<LateFeature>();
    // Awake, and with it the binding, has run once this frame is over; before it the fields hold
    // their initial zeros.
    f.Frames(1);
    // The refused "12.5" has not replaced the record's 70.
    EXPECT_EQ(late.boxWait, 70);
    EXPECT_FLOAT_EQ(late.priceFactor, 2.5f);
    // The record's "maybe" arrives as "off", the cohort's "TRUE" as "on", and the cohort's "maybe"
    // adds nothing, so three values leave two entries.
    EXPECT_EQ(late.levelSwitches, (std::vector<std::string>{"off", "on"}));
    // The features that were there from the start took the same values.
    EXPECT_FLOAT_EQ(f.spawner().SpawnBoxMinSec, 70);

    // A later record starts every key afresh, for the late feature too.
    ASSERT_TRUE(f.Apply(R"("BoosterBoxTimeMin": "80")"));
    EXPECT_EQ(late.boxWait, 80);
    // The new record does not name level_up, so its earlier "maybe" is applied again as a third
    // entry, "off". The cohort's "TRUE" is not repeated, since a new record drops the cohort
    // values.
    EXPECT_EQ(late.levelSwitches,
              (std::vector<std::string>{"off", "on", "off"}));  // the record keeps "maybe"
}

TEST(ConfigBinding, ValuesNobodyBoundStayStoredAndAGoneFeatureIsLeftAlone) {
    EventsFixture f;
    auto& early = f.scene->Add<LateFeature>();
    f.Frames(1);
    f.scene->Destroy(early);
    // Lets the destruction finish before a record arrives. The handler must have dropped the
    // binding by then, or it would write into a component that no longer exists.
    f.Frames(1);
    ASSERT_TRUE(
        f.Apply(R"("BoosterBoxTimeMin": "75")"));  // reaches the spawner, not the destroyed feature

    auto& late = f.scene->Add<LateFeature>();
    f.Frames(1);
    // No record arrives after this feature is added, so the 75 can only come from what the handler
    // has stored.
    EXPECT_EQ(late.boxWait, 75);
    EXPECT_FLOAT_EQ(f.spawner().SpawnBoxMinSec, 75);

    // An unknown key is reported in the log and never calls back; FAIL() would turn any call into
    // a test failure.
    f.Get<ConfigHandler>().Bind(late, "no_such_key", [](const ConfigValue&) { FAIL(); });
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "no_such_key"));
}

// A device whose language writes decimal commas.
struct CommaDecimal : std::numpunct<char> {
    // Only the decimal sign differs from the classic locale; the rest of the number format stays
    // as it is there.
    char do_decimal_point() const override { return ','; }
};

TEST(ConfigBinding, NumbersAreReadWithAPointWhateverTheDevicesLanguage) {
    // Restores the former locale when the test ends, even through a failed ASSERT, which returns
    // early. It is declared before the fixture, so the game is built, run and taken down entirely
    // under the comma locale.
    struct GlobalLocale {
        // The new locale takes ownership of the facet, so there is no delete for it. Streams
        // created from here on use the comma by default.
        std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        ~GlobalLocale() { std::locale::global(previous); }
    } commaDecimals;
    EventsFixture f;
    auto& upgrades = f.Get<Upgrades::UpgradesManager>();
    // A reader that followed the global locale would get both wrong: "4.25" would end at the point
    // and give 4, and "2,5" would pass as 2.5.
    ASSERT_TRUE(f.Apply(R"("weapons_upgrade_cost_factor": "4.25", "speed_upgrade_cost_factor": "2,5")"));
    EXPECT_DOUBLE_EQ(upgrades.At(Upgrades::kBetterBoxesPosition)->PriceMultiplier, 4.25);
    // A refused value leaves the multiplier as it was, here 2; it is not cut down to the digits
    // before the comma.
    EXPECT_DOUBLE_EQ(upgrades.At(Upgrades::kFasterBoxesPosition)->PriceMultiplier, 2);  // "2,5" is refused
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "speed_upgrade_cost_factor"));
}

TEST(ConfigKeys, ARecordAppliesItsKeysInTheGamesOrder) {
    // The whole list is compared at once, so a missing, extra or swapped key fails the test. A key
    // added to the game has to be entered here at the place where it is applied.
    const std::vector<std::string_view> expected{"interstitials_level_up",
                                                 "interstitials_upgrade",
                                                 "interstitials_new_weapon_discovery",
                                                 "banner_enabled",
                                                 "interstitials_frequency",
                                                 "interstitials_first_time_delay",
                                                 "interstitials_first_level_up",
                                                 "weapons_delivery_weapons_count",
                                                 "bonus_frequency_pinata_first",
                                                 "bonus_frequency_pinata_second",
                                                 "bonus_frequency_pinata_third",
                                                 "BoosterBoxTimeMin",
                                                 "BoosterBoxTimeMax",
                                                 "instant_bonus_fast_spawn",
                                                 "instant_bonus_coins",
                                                 "instant_bonus_magnet",
                                                 "x2timeboost_bonus",
                                                 "level_up",
                                                 "not_enough_money_upgrade_for_rv",
                                                 "not_enough_money_upgrade_for_rv_frequency",
                                                 "x2_boost_length",
                                                 "fast_forward_tickets_cost",
                                                 "weapon_box_tickets_cost",
                                                 "magnet_tickets_cost",
                                                 "faster_weapon_drop_tickets_cost",
                                                 "extend_bonus_for_rv",
                                                 "extend_bonus_frequency",
                                                 "extend_bonus_seconds_left_to_display_offer",
                                                 "instant_bonus_boogiebomb",
                                                 "boogiebomb_multiplyspeed_factor",
                                                 "boogiebomb_multiplyprofit_factor",
                                                 "boogiebomb_frequency",
                                                 "boogiebomb_duration",
                                                 "weapons_delivery_first_spawn_time",
                                                 "weapons_delivery_frequency",
                                                 "super_upgrade_frequency",
                                                 "super_upgrade_chance",
                                                 "super_upgrade_power",
                                                 "golden_weapons_box",
                                                 "golden_weapons_box_frequency",
                                                 "round_boosters_frequency",
                                                 "round_booster_duration",
                                                 "speed_round_booster_enable",
                                                 "coins_round_booster_enable",
                                                 "magnet_round_booster_enable",
                                                 "speed_upgrade_cost_factor",
                                                 "weapons_upgrade_cost_factor",
                                                 "profit_upgrade_cost_factor",
                                                 "flying_item_enabled",
                                                 "flying_item_frequency",
                                                 "flying_item_speed",
                                                 "xp_to_level_up_factor",
                                                 "upgrades_prestige_enabled",
                                                 "ab_test_new_users"};
    // Holds views and not copies, so the names must stay in memory until the comparison is done.
    std::vector<std::string_view> order;
    for (const ConfigKey* key : ConfigApplyOrder()) order.push_back(key->name);
    EXPECT_EQ(order, expected);
}

}  // namespace
