/*
 * Plays games on a headless host and checks the bot layer: what a look at the screen reports,
 * where its hit test lands, and how the policies fare over minutes or an hour. Tests drive a host
 * directly with spawns, taps and frames, or fill a GameSetup, hand it to PlayGame and read the
 * timeline of the run, or do both. The fixture gives each test a scratch directory and options
 * with a fixed date and a chosen seed, so that runs can be compared sample by sample. A play
 * setting is a pair: the game's length in hours, then the seconds between samples.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Balance.hpp"
#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Scene.hpp"
#include "HeadlessHost.hpp"
#include "HostHands.hpp"
#include "bot/Policy.hpp"
#include "bot/Screen.hpp"
#include "bot/Timeline.hpp"

namespace {

// GoogleTest builds a new fixture for each test, so naming the directory after the running test
// keeps the tests of this suite apart.
struct BotPlayTest : ::testing::Test {
    std::filesystem::path dir;
    BotPlayTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-bot-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that died before its destructor leaves its files behind; they go first, so the
        // search for store files further down sees this run's alone.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BotPlayTest() override { std::filesystem::remove_all(dir); }

    sim::HostOptions Options(std::uint64_t seed = 1) {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.date = "2026-01-02T03:04:05Z";
        o.seed = seed;
        o.simulateAds = true;
        return o;
    }
};

TEST_F(BotPlayTest, TheScreenShowsTheBoardAsAPlayerReadsIt) {
    sim::HeadlessHost host(Options());
    host.Advance(2);
    host.Dev({{"action", "spawn"}, {"level", 3}, {"cell", 0}});
    host.Dev({{"action", "spawn"}, {"level", 3}, {"cell", 5}});
    host.Advance(2);
    bot::View view = bot::Look(host.Scene());
    ASSERT_EQ(view.cells.size(), 16u);
    EXPECT_EQ(view.cells[0].level, 3);
    EXPECT_TRUE(view.cells[0].draggable);
    EXPECT_EQ(view.cells[5].level, 3);
    // An empty cell reads as level -1.
    EXPECT_EQ(view.cells[1].level, -1);
    EXPECT_NE(view.Find("UpgradesButton"), nullptr);
    EXPECT_TRUE(view.panels.empty());
    // A merge by the policy's finger.
    sim::HostHands hands(host);
    auto merger = bot::MakePolicy("merger");
    merger->Step(hands);
    hands.Frames(40);
    // The first view dates from before the merge, so the board is read again once the 40 frames
    // have passed.
    view = bot::Look(host.Scene());
    int fours = 0;
    for (const auto& c : view.cells) fours += c.level == 4;
    // The two spawned threes become exactly one four; none would mean that the policy did not
    // merge them.
    EXPECT_EQ(fours, 1);
}

// The look's hit test finds what the event system finds, over the whole canvas: on the board and
// with a panel covering it.
TEST_F(BotPlayTest, TheHitTestOfALookAgreesWithTheEventSystem) {
    sim::HeadlessHost host(Options());
    host.Advance(2);
    host.Dev({{"action", "spawn"}, {"level", 3}, {"cell", 2}});
    host.Advance(1);
    // A failed ASSERT returns from this lambda only, which must therefore return void; the test
    // body carries on after the call.
    auto agree = [&](const char* when) {
        const engine::EventSystem& events = host.Scene().Events();
        // Built afresh in each call, so the second one works from the tree with the panel open.
        bot::HitTest hits(host.Scene().Root());
        int pressable = 0;
        // Samples a grid of points 9 units apart, starting 4 units in from the edges: 4, 13, 22
        // and so on.
        for (float x = 4; x < sim::HeadlessHost::kCanvasWidth; x += 9)
            for (float y = 4; y < sim::HeadlessHost::kCanvasHeight; y += 9) {
                engine::Vec2 p{x, y};
                ASSERT_EQ(hits.At(p), events.Raycast(p)) << when << " at " << x << "," << y;
                ASSERT_EQ(hits.PressTargetAt(p), events.PressTargetAt(p)) << when << " at " << x << "," << y;
                ASSERT_EQ(hits.DragTargetAt(p), events.DragTargetAt(p)) << when << " at " << x << "," << y;
                // Two tests that found nothing anywhere would agree as well, so at least one point
                // must have a press target.
                pressable += hits.PressTargetAt(p) != nullptr;
            }
        EXPECT_GT(pressable, 0) << when;
    };
    agree("on the board");
    // The temporary view lives until the whole statement ends, so the path of the found control
    // can still be read during the tap.
    host.Tap(bot::Look(host.Scene()).Find("UpgradesButton")->path);
    host.Advance(1);
    ASSERT_FALSE(bot::Look(host.Scene()).panels.empty());
    agree("with the upgrades panel open");
}

}  // namespace

namespace {

TEST_F(BotPlayTest, APolicyPlaysTheSameGameForTheSameSeed) {
    sim::GameSetup setup;
    setup.host = Options(7);
    setup.host.dataDir.clear();
    setup.policy = "greedy";
    setup.play = {0.1, 30};
    bot::Run a = sim::PlayGame(setup);
    bot::Run b = sim::PlayGame(setup);
    // 0.1 h is 360 s; a sample every 30 s makes 12, and the one at the start makes 13. Stopping
    // here on a mismatch also protects the index into the timeline below.
    ASSERT_EQ(a.timeline.size(), 13u);
    nlohmann::json ja = nlohmann::json::array(), jb = nlohmann::json::array();
    for (const auto& s : a.timeline) ja.push_back(s.ToJson());
    for (const auto& s : b.timeline) jb.push_back(s.ToJson());
    EXPECT_EQ(ja, jb);
    // It played: weapons were merged (a prestige may start the board again) and coins came in.
    double best = 0, coins = 0;
    for (const auto& s : a.timeline) {
        best = std::max(best, s.values[bot::kWeaponLevel]);
        coins = std::max(coins, s.values[bot::kCoinsPerSecond]);
    }
    EXPECT_GT(best, 5);
    // Sample 1 is taken 30 s into the game, so the best rate of the run has to beat the early one.
    EXPECT_GT(coins, a.timeline[1].values[bot::kCoinsPerSecond]);
}

TEST_F(BotPlayTest, ShardsMergeToTheResultOfOneBatch) {
    sim::BatchOptions batch;
    batch.game.host = Options(3);
    batch.game.host.dataDir.clear();
    batch.game.policy = "merger";
    batch.game.play = {0.02, 12};
    batch.configs = {{"default", "", ""}};
    // Three runs do not divide evenly between two shards, so the merge has to cope with shards of
    // unequal size.
    batch.runs = 3;
    batch.threads = 2;
    auto settings = sim::SettingsOf(batch);
    auto whole = bot::Summarise(settings, sim::PlayBatch(batch));

    std::vector<bot::Run> merged;
    // Shard 1 is appended before shard 0, so the summary may not depend on the order of the runs.
    // Each shard also goes through JSON and back, which must keep both the settings and the runs.
    for (int shard = 1; shard >= 0; --shard) {  // any order
        sim::BatchOptions part = batch;
        part.shardIndex = shard;
        part.shardCount = 2;
        bot::BatchSettings read;
        auto runs = bot::RunsFromJson(bot::RunsToJson(settings, sim::PlayBatch(part)), read);
        EXPECT_TRUE(read.SameAs(settings));
        merged.insert(merged.end(), runs.begin(), runs.end());
    }
    // A run lost or played by both shards shows here as a wrong count, before the summaries are
    // compared.
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(bot::Summarise(settings, merged), whole);
}

// A balance game runs without the local service and keeps its preferences in memory: it still
// downloads the shipped document (served from its file), writes no stores, and plays the very
// game a host with the service plays.
TEST_F(BotPlayTest, AGameWithoutTheLocalServicePlaysTheSameGame) {
    sim::HostOptions lean = Options(11);
    lean.newPlayerTutorial = true;
    lean.downloadConfig = true;
    lean.localService = false;
    lean.memoryPrefs = true;
    {
        // The inner block destroys the host before the directory is searched for stores.
        sim::HeadlessHost host(lean);
        host.Advance(3);
        nlohmann::json config = host.Dump()["config"];
        EXPECT_EQ(config["pipeline"], "server");
        // Searching backwards from position 0 can match only there, so a result of 0 means that
        // the address starts with the file scheme.
        EXPECT_EQ(config["url"].get<std::string>().rfind("file://", 0), 0u) << config["url"];
        EXPECT_TRUE(config["applied"]);
        host.Dev({{"action", "set_pref"}, {"key", "BotTestKept"}, {"int", 5}});
        host.Restart();
        EXPECT_EQ(host.Dump()["prefs"]["BotTestKept"], 5);
    }
    // The text is looked for anywhere in the name, so a companion such as "x.sqlite-wal" would
    // fail too.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".sqlite"), std::string::npos) << entry.path();

    sim::GameSetup setup;
    setup.host = lean;
    setup.host.dataDir.clear();
    setup.play = {0.05, 30};
    bot::Run without = sim::PlayGame(setup);
    // Only these two switches change between the games; seed, tutorial, download and play length
    // stay the same, so any difference in the timelines comes from them.
    setup.host.localService = true;
    setup.host.memoryPrefs = false;
    bot::Run with = sim::PlayGame(setup);
    // The loop indexes both timelines by the length of one, so the lengths must match first.
    ASSERT_EQ(without.timeline.size(), with.timeline.size());
    for (std::size_t i = 0; i < with.timeline.size(); ++i) EXPECT_EQ(without.timeline[i].ToJson(), with.timeline[i].ToJson());
}

}  // namespace

namespace {

// A panel over the whole board at the start, as a feature's offer shows one: a grey video button
// (no video is ready) drawn over the middle of the close button, whose ends still show. With
// `closable` off the close button does nothing: nothing on the screen leads anywhere.
struct PlantedOffer {
    // Shared with the button's listener, so a test can read the count after the game and its scene
    // are gone.
    std::shared_ptr<int> closed = std::make_shared<int>(0);
    std::function<void(engine::Scene&)> Plant(bool closable) const {
        return [closed = closed, closable](engine::Scene& scene) {
            // A scene without a GameManager gets no panel.
            if (!scene.Get<GameManager>()) return;
            engine::Node& panel = scene.Root().AddChild("StallPanel");
            panel.anchorMin = {0, 0};
            panel.anchorMax = {1, 1};
            panel.panel = true;
            panel.AddImage("panel_dark");
            engine::Node& close = panel.AddChild("CloseButton");
            close.sizeDelta = {260, 100};
            close.AddImage("button");
            close.AddButton().AddListener([&panel, closed, closable] {
                if (!closable) return;
                ++*closed;
                panel.SetActive(false);
            });
            // Added after the close button and so drawn over it. It is 140 wide against 260, which
            // leaves (260 - 140) / 2 = 60 units of the close button showing at each end.
            engine::Node& video = panel.AddChild("WatchButton");
            video.sizeDelta = {140, 140};
            video.AddImage("button_video_gray");
            // No listener is added: a tap on the middle lands here and closes nothing.
            video.AddButton();
        };
    }
};

TEST_F(BotPlayTest, EveryPolicyLeavesAPanelWhoseCloseButtonIsHalfCovered) {
    for (const char* policy : {"greedy", "merger", "idle"}) {
        for (bool videos : {false, true}) {
            // A new offer for each game starts the count at 0, so exactly 1 means that this game
            // closed its panel once.
            PlantedOffer offer;
            sim::GameSetup setup;
            setup.host = Options(5);
            setup.host.dataDir.clear();
            setup.host.simulateAds = videos;
            setup.host.afterBuild = offer.Plant(true);
            setup.policy = policy;
            setup.play = {0.05, 60};
            bot::Run run = sim::PlayGame(setup);
            EXPECT_EQ(*offer.closed, 1) << policy << (videos ? " with" : " without") << " videos";
            // With the board in reach the merging policies get on with the game.
            if (std::string(policy) != "idle") {
                EXPECT_GE(run.timeline.back().values[bot::kWeaponLevel], 3) << policy;
            }
        }
    }
}

TEST_F(BotPlayTest, APolicyWithNoWayOutNotesWhatItSees) {
    PlantedOffer offer;
    sim::GameSetup setup;
    setup.host = Options(5);
    setup.host.dataDir.clear();
    setup.host.simulateAds = false;
    setup.host.afterBuild = offer.Plant(false);
    setup.play = {0.2, 60};
    std::vector<std::string> notes;
    setup.notes = [&notes](const std::string& n) { notes.push_back(n); };
    bot::Run run = sim::PlayGame(setup);
    // Once the board under the panel is full nothing moves on.
    auto stuck = std::find_if(notes.begin(), notes.end(),
                              [](const std::string& n) { return n.find("StallPanel;") != std::string::npos; });
    // The iterator is dereferenced below, so the test must stop here if no note names the panel.
    ASSERT_NE(stuck, notes.end()) << (notes.empty() ? "no notes" : notes.front()) << " / " << notes.size() << " / " << run.timeline.back().ToJson().dump();
    // No policy was set above, so this text also shows that the default one is greedy.
    EXPECT_NE(stuck->find("greedy policy: nothing useful for 60 s"), std::string::npos) << *stuck;
    EXPECT_NE(stuck->find("WatchButton (grey)"), std::string::npos) << *stuck;
    EXPECT_NE(stuck->find("CloseButton"), std::string::npos) << *stuck;
    // Each note stands for one counted stall, so the last sample must hold as many as were
    // collected.
    EXPECT_EQ(run.timeline.back().values[bot::kStalls], static_cast<double>(notes.size()));
}

// The greedy policy without videos keeps playing for the whole hour: past weapon level 8, and
// still getting on in the last quarter.
TEST_F(BotPlayTest, TheGreedyPolicyWithoutVideosProgressesForAnHour) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers look for memory faults: the seed of the report is enough there.
    const std::vector<std::uint64_t> seeds{7};
#else
    const std::vector<std::uint64_t> seeds{7, 1, 2, 3};
#endif
    for (std::uint64_t seed : seeds) {
        sim::GameSetup setup;
        setup.host = Options(seed);
        setup.host.dataDir.clear();
        setup.host.simulateAds = false;
        setup.host.newPlayerTutorial = true;
        setup.host.downloadConfig = true;
        setup.host.localService = false;
        setup.host.memoryPrefs = true;
        setup.play = {1, 300};
        bot::Run run = sim::PlayGame(setup);
        const auto& end = run.timeline.back().values;
        // One hour sampled every 300 s gives 13 samples; index 13 - 4 = 9 is the one at 2700 s,
        // 900 s before the end.
        const auto& late = run.timeline[run.timeline.size() - 4].values;  // 15 minutes before
        EXPECT_GT(end[bot::kWeaponLevel], 8) << "seed " << seed;
        // Strictly greater: a rate that merely holds over the last quarter fails.
        EXPECT_GT(end[bot::kCoinsPerSecond], late[bot::kCoinsPerSecond]) << "seed " << seed;
        EXPECT_EQ(end[bot::kStalls], 0) << "seed " << seed;
    }
}

}  // namespace
