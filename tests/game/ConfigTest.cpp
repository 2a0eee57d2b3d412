/*
 * Checks how configuration text becomes game state: parsing single values, reading a whole
 * document into a record, and handing each key to the feature that uses it. Values arrive by two
 * routes, a document applied as a record through the fixture's Apply or Config, and a single
 * cohort value passed to ApplyParametherFromABTest. Several tests send one key down both routes,
 * because the same text can end differently on each. The tests on features build their own
 * fixtures, since applied values stay in the scene and some reach the preferences.
 */
#include <gtest/gtest.h>

#include "EventsFixture.hpp"
#include "ads/AdsManager.hpp"
#include "events/special/DiscoBomb.hpp"
#include "persistence/ConfigKeys.hpp"
#include "persistence/FeatureConfig.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/parseJSON.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

using GameEvents::EventType;

TEST(ConfigKeys, FiftySixKeysAndTheirKinds) {
    // Adding or removing a key has to change this number too.
    EXPECT_EQ(ConfigKeys().size(), 56u);
    EXPECT_EQ(ConfigInt(" 120 "), 120);
    // Whole numbers only: a fraction, an exponent, an empty text and a number beyond a 32-bit int
    // (at most 2147483647) give no value at all, so a refusal cannot be mistaken for zero. Spaces
    // around the digits are allowed, as above.
    for (const char* bad : {"12.5", "abc", "", "1e3", "99999999999"}) EXPECT_FALSE(ConfigInt(bad)) << bad;
    EXPECT_DOUBLE_EQ(*ConfigFloat("3.6"), 3.6);
    // The standard text-to-double functions accept "nan" and "inf", so refusing them is a rule of
    // its own. The decimal comma refused here is accepted in a CohortWeight.
    for (const char* bad : {"3,6", "fast", "nan", "inf"}) EXPECT_FALSE(ConfigFloat(bad)) << bad;
    EXPECT_TRUE(ConfigTrue("TRUE"));
    EXPECT_TRUE(ConfigFalse("False"));
}

TEST(ConfigDocument, ValuesAsTextsAKeyInsideALongerOneAndCohortWeights) {
    engine::Log log;
    parseJSON record;
    // The document mixes JSON booleans, numbers and strings on purpose: GetValue hands back text
    // whichever of them was written.
    ASSERT_TRUE(ProcessJson(record, R"({"DefaultValues": {"interstitials_level_up": false, "BoosterBoxTimeMin": 70,
        "weapons_upgrade_cost_factor": 4.25, "x2timeboost_bonus": "true"},
        "ABTests": [{"id": "A", "CohortWeight": "33,3", "values": {"magnet_tickets_cost": "2", "ab_test_new_users": "5"}},
                    {"id": "B", "CohortWeight": 12.5, "values": {}}]})", log));
    EXPECT_EQ(record.GetValue("interstitials_level_up"), "false");
    EXPECT_EQ(record.GetValue("level_up"), "true");  // only named inside a longer key
    EXPECT_EQ(record.GetValue("BoosterBoxTimeMin"), "70");
    EXPECT_EQ(record.GetValue("weapons_upgrade_cost_factor"), "4.25");
    EXPECT_EQ(record.GetValue("x2timeboost_bonus"), "false");  // never read from a document
    ASSERT_TRUE(record.aBTests);
    ASSERT_EQ(record.aBTests->size(), 2u);
    EXPECT_FLOAT_EQ((*record.aBTests)[0].CohortWeight, 33.3f);  // a decimal comma
    EXPECT_EQ((*record.aBTests)[0].Paramethers.size(), 1u);  // the share of new players is not a cohort value
    EXPECT_FLOAT_EQ((*record.aBTests)[1].CohortWeight, 12.5);

    // A document that does not parse makes ProcessJson return false and leaves the record at its
    // defaults, here 100 rather than the 70 read above.
    parseJSON untouched;
    EXPECT_FALSE(ProcessJson(untouched, "[1, 2", log));
    EXPECT_EQ(untouched.GetValue("BoosterBoxTimeMin"), "100");
}

TEST(ConfigHandler, LevelUpAsRecordAndAsCohortValue) {
    struct Case {
        const char* value;
        bool asRecord;    // enabled afterwards, applied as a record
        bool asCohort;    // enabled afterwards, applied as a cohort value on an enabled feature
    };
    // The routes differ on a text that is neither true nor false: "maybe" as a record ends with
    // levels disabled, while as a cohort value it leaves the enabled feature alone.
    for (const Case& c : {Case{"False", false, false}, Case{"TRUE", true, true}, Case{"maybe", false, true}}) {
        EventsFixture f;
        auto& levels = f.Get<Levels::LevelsManager>();
        ASSERT_TRUE(f.Apply(std::string(R"("level_up": ")") + c.value + "\""));
        EXPECT_EQ(levels.levelsEnabled, c.asRecord) << c.value;
        // Both halves of a case share one fixture, so the feature is switched on again here.
        // Without this, "maybe" would still be off from the record and the cohort check would
        // fail.
        levels.EnableLevels();
        f.Get<ConfigHandler>().ApplyParametherFromABTest("level_up", c.value);
        EXPECT_EQ(levels.levelsEnabled, c.asCohort) << c.value;
    }
}

TEST(ConfigHandler, BonusPoolKeysAddOnceAndRemove) {
    EventsFixture f;
    auto& spawner = f.spawner();
    ASSERT_TRUE(f.Apply(R"("instant_bonus_coins": "true")"));
    // The record has already put the coins box in the pool. The same key arriving as a cohort
    // value must not add a second entry, hence the count of exactly one below.
    f.Get<ConfigHandler>().ApplyParametherFromABTest("instant_bonus_coins", "true");
    EXPECT_EQ(std::count_if(spawner.boxPrefabs.begin(), spawner.boxPrefabs.end(),
                            [](const auto& b) { return b.eventType == EventType::CoinsBox; }),
              1);
    f.Get<ConfigHandler>().ApplyParametherFromABTest("instant_bonus_magnet", "false");
    f.Get<ConfigHandler>().ApplyParametherFromABTest("x2timeboost_bonus", "yes");
    EXPECT_FALSE(spawner.Contains(EventType::MagnetBox));
    EXPECT_FALSE(spawner.Contains(EventType::SpeedBoostBox));
    EXPECT_NE(f.Get<ConfigHandler>().debugText.find("\ninstant_bonus_coins: true"), std::string::npos);
    // The applier lists the pool's keys beside the document's list of every value, but not the
    // disco bomb's switch: it is named as often as a key the applier never lists.
    const std::string& debug = f.Get<ConfigHandler>().debugText;
    // Counts the places where the line occurs, stepping one character past each hit. The leading
    // newline and the closing colon in the search text keep a key from matching inside a longer
    // one.
    auto count = [&debug](const std::string& line) {
        int n = 0;
        for (auto at = debug.find(line); at != std::string::npos; at = debug.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\ninstant_bonus_boogiebomb: "), count("\nboogiebomb_duration: "));
    // Both counts are compared with a key the applier never lists, so the check holds however
    // often the full list of values was written. The extra one is the applier's own line.
    EXPECT_EQ(count("\ninstant_bonus_coins: "), count("\nboogiebomb_duration: ") + 1);
}

TEST(ConfigHandler, BadNumbersKeepTheFeaturesValueAndNameTheKey) {
    EventsFixture f;
    // Each of the first five values is refused for its own reason: a fraction, a word, a negative
    // cost, a fraction again, and a zero factor. The last one is valid and shows that bad
    // neighbours do not stop it.
    ASSERT_TRUE(f.Apply(R"("BoosterBoxTimeMin": "12.5", "BoosterBoxTimeMax": "soon", "magnet_tickets_cost": "-4",
                          "round_boosters_frequency": 3.5, "speed_upgrade_cost_factor": "0",
                          "fast_forward_tickets_cost": "7")"));
    // 60 is the value the spawner already had. A fresh record holds 100 for this key, so a refused
    // number does not fall back on the record's default either.
    EXPECT_FLOAT_EQ(f.spawner().SpawnBoxMinSec, 60);
    EXPECT_FLOAT_EQ(f.spawner().SpawnBoxMaxSec, 90);
    EXPECT_EQ(f.magnet().ticketsCost, 1);
    EXPECT_FLOAT_EQ(f.spawner().SimpleVersionRoundBoostersFrequency, 40);
    EXPECT_DOUBLE_EQ(f.Get<Upgrades::UpgradesManager>().At(0)->PriceMultiplier, 2);
    EXPECT_EQ(f.Get<Tickets::FastForwardTime>().ticketsCost, 7);
    for (const char* key : {"BoosterBoxTimeMin", "BoosterBoxTimeMax", "magnet_tickets_cost", "round_boosters_frequency",
                            "speed_upgrade_cost_factor"})
        EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, key)) << key;
}

TEST(ConfigHandler, TheBannerSwitchAsRecordAndAsCohortValue) {
    EventsFixture f;
    auto& ads = f.Get<Ads::AdsManager>();
    ASSERT_TRUE(f.Apply(R"("banner_enabled": "FALSE")"));
    EXPECT_FALSE(ads.BannerEnabledInConfig);
    // The record switched the banner off first, so the cohort value has something to change.
    // Unlike the simple-version switch, this one can be turned both ways.
    f.Get<ConfigHandler>().ApplyParametherFromABTest("banner_enabled", "true");
    EXPECT_TRUE(ads.BannerEnabledInConfig);
}

TEST(ConfigHandler, KeysOfFeaturesStillToComeAreStored) {
    EventsFixture f;
    ASSERT_TRUE(f.Apply(R"("x2_boost_length": "20", "boogiebomb_frequency": "30.5",
                          "flying_item_enabled": "true")"));
    auto& stored = f.Get<FeatureConfig>();
    EXPECT_EQ(stored.doubleProductionMinutes, 20);
    // Exact comparison works because 30.5 has an exact binary form; a value such as 30.1 would
    // need a tolerance.
    EXPECT_EQ(f.Get<GameEvents::DiscoBombSpawner>().Frequency, 30.5f);  // the disco bomb binds its own key
    // The field is optional, so "never stored" stays distinct from a stored false. The fixture
    // runs the classic scene here.
    EXPECT_FALSE(stored.flyingItemEnabled.has_value());  // the flying item is simple-version only
}

TEST(SimpleVersion, TheSwitchIsStickyAndLoadsTheSimpleScene) {
    EventsFixture f;
    auto& config = f.Get<Config>();
    // Uses ApplyDocument directly because the fixture's Apply already writes
    // simple_version_enabled as false into its document, and the key would then appear twice.
    ASSERT_TRUE(config.ApplyDocument(R"({"DefaultValues": {"simple_version_enabled": "true"}})"));
    EXPECT_EQ(f.prefs.GetInt("SimpleVersion"), 1);
    EXPECT_TRUE(f.log.Contains("load simple scene"));
    // Takes the lines logged so far, so that the next check cannot be met by the first document's
    // scene load.
    f.log.Take();
    // The second document says false, yet the scene is loaded again and Enabled stays true: once
    // stored, the switch outranks the record.
    ASSERT_TRUE(config.ApplyDocument(R"({"DefaultValues": {"simple_version_enabled": "false"}})"));
    EXPECT_TRUE(f.log.Contains("load simple scene"));
    EXPECT_TRUE(f.Get<SimpleVersion>().Enabled);

    // A cohort can only switch it on.
    EventsFixture g;
    g.Get<ConfigHandler>().ApplyParametherFromABTest("simple_version_enabled", "false");
    // Tests for the key itself, not for a zero: the refused cohort value must leave no trace in
    // the preferences.
    EXPECT_FALSE(g.prefs.HasKey("SimpleVersion"));
}

TEST(SimpleVersion, ProfitCostFactorOnlyInTheSimpleVersion) {
    EventsFixture classic;
    ASSERT_TRUE(classic.Apply(R"("profit_upgrade_cost_factor": "5")"));
    for (auto* upgrade : classic.Get<Upgrades::UpgradesManager>().Upgrades) EXPECT_NE(upgrade->PriceMultiplier, 5);

    // The scene name makes the difference here, not the switch: Apply still sends
    // simple_version_enabled as false, and the simple version is active all the same.
    EventsFixture simple("Main_SimpleVersion");
    ASSERT_TRUE(simple.Apply(R"("profit_upgrade_cost_factor": "5")"));
    EXPECT_DOUBLE_EQ(simple.Get<Upgrades::UpgradesManager>().At(Upgrades::kProfitPosition)->PriceMultiplier, 5);
    EXPECT_TRUE(simple.Get<SimpleVersion>().activated);
    engine::Node* speed = simple.scene->Find("Canvas/SimpleUpgrades/SpeedButton");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->ActiveInHierarchy());
    EXPECT_FALSE(simple.scene->Find("Canvas/UpgradesButton")->ActiveSelf());
}

}  // namespace
