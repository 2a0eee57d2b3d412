/*
 * Plays a scripted game on a headless host and checks which analytics events are queued, sent and
 * stored, and which reminders are scheduled. Play puts events in an outbox; a flush posts them to
 * the collector inside the host's local service, and the tests read the result from the
 * collector's payloads or from the host's JSON dump. Time moves only as the script advances it, so
 * an action's effects are read after an Advance. Tests that restart the game build a second host
 * from the same options, and so on the same data folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Emulator.hpp"
#include "HeadlessHost.hpp"
#include "LocalService.hpp"
#include "analytics/EventCatalogue.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/UserManager.hpp"
#include "progression/LevelsManager.hpp"

namespace {

using Json = nlohmann::json;

// A new player's first minutes on the headless host, whose events go to the local service's
// collector over loopback.
struct AnalyticsScriptTest : ::testing::Test {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mw-analytics-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    sim::HostOptions options;
    std::unique_ptr<sim::HeadlessHost> host;

    // The folder is emptied first in case an earlier process with the same id left one behind. The
    // options must be complete before the host is built from them, and they stay in the fixture so
    // that a test can start another host with them. The fixed date is what the reminder times are
    // worked out from.
    AnalyticsScriptTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.dataDir = dir.string();
        options.date = "2026-01-02T03:04:05Z";
        options.newPlayerTutorial = true;
        options.simulateAds = true;
        host = std::make_unique<sim::HeadlessHost>(options);
    }
    // The host goes first, so that it is no longer running on the folder when that is deleted.
    ~AnalyticsScriptTest() override {
        host.reset();
        std::filesystem::remove_all(dir);
    }
    // Looked up through the current host on each call, so it follows when a test replaces the
    // host; a reference held across that would not.
    orlo::Emulator& Collector() { return host->Service()->Emulator(); }

    // The tutorial as a player plays it, a level-up paid by a video, then an interstitial.
    void PlayFirstMinutes() {
        // Advance takes seconds. The taps and the merge up to the animation panel's button produce
        // the four tutorial steps that the first test expects in this order, so moving one of them
        // changes that list.
        host->Advance(3.5);
        host->Tap("Canvas/Tutorial/Welcome/NextButton");
        host->Advance(0.5);
        host->DragCell(1, 2);
        host->Advance(2);
        host->Tap("Canvas/NewMinionScreen");
        host->Advance(8);
        host->Tap("Canvas/TutorialAnimationPanel/Window/NextButton");
        host->Advance(1);
        // The points are granted before the level-up is opened, and the video is watched a second
        // later. These steps give the rewarded ad events; the trigger further down gives the
        // interstitial ones.
        host->Dev({{"action", "level_points"}, {"amount", 1e12}});
        host->Dev({{"action", "open_level_up"}});
        host->Advance(1);
        host->Dev({{"action", "watch_level_up"}});
        host->Advance(3);
        host->Scene().Get<Levels::LevelsManager>()->SetCurrentLevel(2);
        host->Dev({{"action", "interstitial_ready"}});
        host->Dev({{"action", "interstitial_trigger"}, {"placement", "hud_close"}});
        host->Advance(1);
    }
    // Returns a parsed copy of what the collector holds now, so it has to be called again after a
    // later flush. A payload that is not valid JSON throws and fails the test.
    std::vector<Json> Stored() {
        std::vector<Json> out;
        for (const auto& e : Collector().AnalyticsEvents()) out.push_back(Json::parse(e.payload));
        return out;
    }
    Json Pipeline() { return host->Dump()["analyticsPipeline"]; }
    // The second after the command lets the send and its answer run before a test looks at the
    // outbox.
    void Flush() {
        host->Dev({{"action", "analytics_flush"}});
        host->Advance(1);
    }
};

TEST_F(AnalyticsScriptTest, TheCollectorStoresTheTutorialAndTheAdEventsInOrderWithTheirShapes) {
    PlayFirstMinutes();
    Flush();
    // Events leave the outbox only once the game has heard that they arrived, so 0 means that all
    // of them were acknowledged.
    EXPECT_EQ(Pipeline()["outbox"], 0);
    const std::vector<Json> stored = Stored();
    // Stops here when nothing came, because back() on an empty vector is undefined.
    ASSERT_FALSE(stored.empty());

    std::vector<std::string> steps, ads;
    std::set<std::string> ids;
    for (const Json& e : stored) {
        ids.insert(e["id"].get<std::string>());
        const std::string name = e["name"];
        // Every event the game sent is the catalogue's, with its shape and its parameter keys.
        const auto* entry = GameAnalytics::FindInCatalogue(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(e["shape"], static_cast<int>(entry->shape)) << name;
        if (entry->shape == GameAnalytics::Shape::Value) {
            EXPECT_TRUE(e["value"].is_number_integer()) << name;
        }
        if (entry->shape == GameAnalytics::Shape::StringParam || entry->shape == GameAnalytics::Shape::Dictionary) {
            std::vector<std::string> keys;
            for (const auto& [key, value] : e["params"].items()) keys.push_back(key);
            std::vector<std::string> expected(entry->keys.begin(), entry->keys.end());
            // Both lists are sorted because only the set of keys matters, not the order in which
            // the catalogue names them.
            std::sort(keys.begin(), keys.end());
            std::sort(expected.begin(), expected.end());
            // The wallet event may carry other keys than its catalogue entry; its name and shape
            // are still checked above.
            if (name != "wallet") {
                EXPECT_EQ(keys, expected) << name;
            }
        }
        if (name == "tutorial") steps.push_back(e["params"]["step_name"]);
        // rfind with position 0 tests for a prefix. Each ad event becomes one string of type, name
        // and result, such as "rewarded video_ads_started start", so that a sequence can be
        // compared as plain strings.
        if (name.rfind("video_ads_", 0) == 0)
            ads.push_back(e["params"]["ad_type"].get<std::string>() + " " + name + " " + e["params"]["result"].get<std::string>());
    }
    // The set drops repeated ids, so the sizes match only when no id occurs twice.
    EXPECT_EQ(ids.size(), stored.size()) << "each event once";
    // Only the newest event is checked, as earlier ones may have been sent before the player was
    // placed in a cohort.
    EXPECT_EQ(stored.back()["cohort"], host->Dump()["ABTEST"]) << "once placed, the player's cohort goes with each event";
    EXPECT_EQ(steps, (std::vector<std::string>{"01_welcome", "02_click_next", "03_on_minions_merged", "04_animation_watched"}));
    const std::vector<std::string> rewarded{"rewarded video_ads_available available", "rewarded video_ads_started start",
                                            "rewarded video_ads_watch watched"};
    const std::vector<std::string> interstitial{"interstitial video_ads_started start",
                                                "interstitial video_ads_watch watched"};
    // Looks for the run as neighbouring entries: other ad events may come before or after it, but
    // one in between makes it fail.
    auto contains = [&ads](const std::vector<std::string>& run) {
        return std::search(ads.begin(), ads.end(), run.begin(), run.end()) != ads.end();
    };
    EXPECT_TRUE(contains(rewarded)) << Json(ads).dump();
    EXPECT_TRUE(contains(interstitial)) << Json(ads).dump();
}

// The features' events, as a player who meets a few of them sends them: each name, shape and
// parameter key is the catalogue's (the dump's `analytics` is what went into the outbox).
TEST_F(AnalyticsScriptTest, TheFeaturesSendTheCataloguesEventsWithTheirShapes) {
    PlayFirstMinutes();
    // Each inner list of pairs becomes a JSON object, here one command. They run in order with
    // three seconds after each, so a later command finds the state the earlier ones left.
    for (const Json& command : std::vector<Json>{
             {{"action", "close_video_effect"}}, {{"action", "pinata_now"}}, {{"action", "pinata_tap"}, {"taps", 7}}, {{"action", "pinata_double"}},
             {{"action", "knives_box"}}, {{"action", "knives_fight"}}, {{"action", "knives_throw"}},
             {{"action", "ads_counter_step"}}}) {
        host->Dev(command);
        host->Advance(3);
    }
    std::set<std::string> seen;
    const Json dump = host->Dump();
    // These events are read from the game's own dump, so no flush is needed and the collector
    // plays no part.
    for (const Json& e : dump["analytics"]) {
        const std::string name = e["name"];
        seen.insert(name);
        const auto* entry = GameAnalytics::FindInCatalogue(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(e["shape"], static_cast<int>(entry->shape)) << name;
        if (entry->shape == GameAnalytics::Shape::Plain) {
            EXPECT_TRUE(e["params"].empty()) << name;
        } else if (name != "wallet") {
            std::vector<std::string> keys, expected(entry->keys.begin(), entry->keys.end());
            for (const auto& [key, value] : e["params"].items()) keys.push_back(key);
            std::sort(keys.begin(), keys.end());
            std::sort(expected.begin(), expected.end());
            // A Value event must have exactly one parameter, whose key is not compared; the
            // remaining shapes must match the catalogue's keys exactly.
            if (entry->shape == GameAnalytics::Shape::Value) EXPECT_EQ(keys.size(), 1u) << name;
            else EXPECT_EQ(keys, expected) << name;
        }
    }
    // The loop above judges only events that were sent, so a feature that fell silent would pass
    // it. This list demands that each of these names turned up; further events are allowed.
    for (const char* name : {"tutorial", "skin_unlock", "last_unlocked_minion", "level_up", "player_level_up",
                             "rewardedVideo_shown_player_level_up", "rewarded_shown", "video_ads_available",
                             "video_ads_started", "video_ads_watch", "ad_shown_interstitial", "rewarded_shown_pinata",
                             "Fightround_icon_drop", "Fightround_played", "ab_video_counter_popup"})
        EXPECT_TRUE(seen.count(name)) << name;
}

TEST_F(AnalyticsScriptTest, ALostAnswerNeverDoublesAnEventAndARestartLosesNone) {
    PlayFirstMinutes();
    // The collector stores the batch but its answer is lost, so the game counts a failure and
    // keeps the events for another try.
    Collector().LoseNextAnswers("POST", "/analytics/events", 1);
    Flush();
    Json pipeline = Pipeline();
    EXPECT_EQ(pipeline["failures"], 1);
    const int waiting = pipeline["outbox"];
    EXPECT_GT(waiting, 0) << "the collector kept them, but the game never heard so";
    const std::size_t keptOnce = Stored().size();

    // The game goes away with the events still waiting, and starts again on its data folder.
    host.reset();
    // The reset above matters: assignment alone would build the second host while the first was
    // still alive on the same folder.
    host = std::make_unique<sim::HeadlessHost>(options);
    host->Advance(2.5);
    Flush();
    EXPECT_EQ(Pipeline()["outbox"], 0);
    const std::vector<Json> stored = Stored();
    std::set<std::string> ids;
    for (const Json& e : stored) ids.insert(e["id"].get<std::string>());
    // The waiting events were posted a second time after the restart, so equal sizes show that the
    // collector recognises an id it already has.
    EXPECT_EQ(ids.size(), stored.size()) << "sent twice, stored once";
    // Not an exact count, since the second start may add events of its own.
    EXPECT_GE(stored.size(), keptOnce);
}

TEST_F(AnalyticsScriptTest, OffInTheSettingsSendsNothingMoreAndEmptiesTheOutbox) {
    // Set before any play, so that no event is stored and the outbox has something to lose when
    // the switch is turned off.
    Collector().FailNext("POST", "/analytics/events", 1000);  // what comes waits in the outbox
    PlayFirstMinutes();
    ASSERT_GT(Pipeline()["outbox"].get<int>(), 0);
    const Json lastSend = Pipeline()["lastSend"];
    // Were this null, the comparison at the end could hold without any send ever having been
    // tried.
    ASSERT_FALSE(lastSend.is_null());
    host->Dev({{"action", "close_video_effect"}});
    host->Advance(1);
    host->Tap("Canvas/SettingsButton");
    ASSERT_TRUE(host->Scene().Find("Canvas/SettingsPanel")->ActiveInHierarchy()) << host->Dump()["active"].dump();
    host->Tap("Canvas/SettingsPanel/Window/AnalyticsButton");
    EXPECT_EQ(Pipeline()["enabled"], false);
    EXPECT_EQ(Pipeline()["outbox"], 0);
    // The stored value is 1 while sending is off, the reverse of what the key's name suggests.
    EXPECT_EQ(host->Dump()["prefs"]["AnalyticsOn"], 1);
    host->Tap("Canvas/SettingsPanel/Window/CloseButton");
    // An interstitial normally reports ad events, so this gives the game something to send; half a
    // minute and a forced flush then give it the chance.
    host->Dev({{"action", "interstitial_ready"}});
    host->Dev({{"action", "interstitial_trigger"}, {"placement", "hud_close"}});
    host->Advance(30);
    Flush();
    // Failures may still be queued at the collector, so its being empty would not prove that
    // sending stopped; an unchanged last send does.
    EXPECT_EQ(Pipeline()["lastSend"], lastSend) << "nothing more was sent";
    EXPECT_EQ(Pipeline()["outbox"], 0);
    EXPECT_TRUE(Stored().empty());
    host->Restart();
    host->Advance(2);
    EXPECT_EQ(Pipeline()["enabled"], false) << "the switch is kept";
}

// The NFT account's secrets (its service token, the wallet's private key) never reach the
// outbox or the collector, whatever the NFT layer reports.
TEST_F(AnalyticsScriptTest, NoSecretOfTheAccountReachesTheOutboxOrTheCollector) {
    host.reset();
    // The scene is chosen when a host is built, so the fixture's first host is dropped and another
    // made with the changed options.
    options.scene = "nft";
    options.newPlayerTutorial = false;
    host = std::make_unique<sim::HeadlessHost>(options);
    host->Advance(1.5);
    // Signing in as a guest creates the account whose token and key are searched for below; the
    // steps after it lead to the airdrop.
    host->Tap("Canvas/AuthPanel/Window/Guest");
    host->Advance(6);
    host->Tap("Canvas/TutorialPanel/Window/Step0/Next");
    host->Tap("Canvas/TutorialPanel/Window/Step1/Next");
    host->Tap("Canvas/TutorialPanel/Window/Step2/GetStarted");
    host->Advance(2);
    host->Tap("Canvas/GamePanel/AirdropButton");
    host->Advance(3);
    auto* users = host->Scene().Get<Vantor::UserManager>();
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(users->userData.has_value());
    const std::string token = users->userData->user_token, key = users->userData->private_key;
    // An empty string is found at position 0 of any text, so the searches below mean something
    // only when both secrets are filled in.
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(key.empty());

    // Read before the flush, which would send the waiting events and empty the outbox.
    std::ifstream file(dir / local::kOutboxFile, std::ios::binary);
    std::stringstream outbox;
    outbox << file.rdbuf();
    Flush();
    std::string collected;
    for (const auto& e : Collector().AnalyticsEvents()) collected += e.payload;
    // Without a wallet event among the payloads, the absence of the secrets would prove nothing.
    ASSERT_NE(collected.find("\"wallet\""), std::string::npos) << "the NFT layer reported its events";
    for (const std::string& secret : {token, key}) {
        EXPECT_EQ(outbox.str().find(secret), std::string::npos);
        EXPECT_EQ(collected.find(secret), std::string::npos);
    }
}

}  // namespace

namespace {

// The reminders as the host's pause and resume bring them; the settings' switch stops them.
TEST_F(AnalyticsScriptTest, PausingSchedulesThirtyRemindersAndResumingCancelsThem) {
    host->Advance(3);
    host->Pause();
    // A copy, so it still holds the list after Resume has cleared the host's own.
    const Json scheduled = host->Dump()["notifications"]["scheduled"];
    // Stops on any other count, because entries 0 and 29 are read next.
    ASSERT_EQ(scheduled.size(), 30u);
    EXPECT_EQ(scheduled[0]["title"], "🤩 Mergeworks");
    EXPECT_EQ(scheduled[0]["at"], "2026-01-02T03:19:08") << "15 minutes after leaving (3 s in), local time";
    // The clock starts at 03:04:05 and three seconds have passed, so the last reminder falls 29
    // days after leaving, at the same time of day.
    EXPECT_EQ(scheduled[29]["at"], "2026-01-31T03:04:08");
    host->Resume();
    host->Advance(1);
    EXPECT_TRUE(host->Dump()["notifications"]["scheduled"].empty());
    host->Quit();
    EXPECT_EQ(host->Dump()["notifications"]["scheduled"].size(), 30u) << "a pause and a quit in a row keep 30";
}

}  // namespace
