/*
 * Follows analytics events from a tracking call in a scene to a collector that answers from a
 * script. A call stores one JSON envelope in an outbox, a pipeline posts the waiting envelopes as
 * a batch, and the collector's reply decides which of them leave the store. Two tests use a SQLite
 * file on disk to cover a killed process and an unreadable outbox, and the last checks the
 * catalogue that maps event names to shapes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFixture.hpp"
#include "analytics/EventCatalogue.hpp"
#include "analytics/GameAnalytics.hpp"
#include "analytics/outbox/OutboxPipeline.hpp"
#include "platform/SettableClock.hpp"
#include "platform/SqliteEventOutbox.hpp"
#include "platform/http/ScriptedHttp.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kCollector = "http://collector.test/analytics/events";

// A scene whose events go through a pipeline on `store`, to a collector scripted in `http`.
struct PipelineFixture : GameFixture {
    platform::SettableClock clock{platform::DateTime(2026, 3, 4, 5, 6, 7, platform::DateTimeKind::Utc)};
    platform::ScriptedHttp http;
    platform::EventOutboxStore* store = nullptr;
    // Declared after http so that it is destroyed first, while the client it points to still
    // exists.
    std::unique_ptr<GameAnalytics::OutboxPipeline> pipeline;

    explicit PipelineFixture(std::unique_ptr<platform::EventOutboxStore> outbox =
                                 std::make_unique<platform::MemoryEventOutboxStore>()) {
        // Taken before the move, since outbox is null once the pipeline owns the store.
        store = outbox.get();
        pipeline = std::make_unique<GameAnalytics::OutboxPipeline>(std::move(outbox), &http, kCollector, log);
        services.clock = &clock;
        services.analytics = &pipeline->Sink();
        services.analyticsPipeline = pipeline.get();
    }
    // Parses the stored envelopes, oldest first, so index 0 is the event tracked earliest. It
    // removes nothing, and text that is not JSON makes the parse throw.
    std::vector<json> Waiting() const {
        std::vector<json> out;
        for (const auto& e : store->Oldest(1000)) out.push_back(json::parse(e.json));
        return out;
    }
    // One frame of the sender: it may send, and an answer that came is delivered.
    void Step(double seconds) {
        // Update comes before Poll, so a request sent in this step can get its scripted answer in
        // the same step. That is why a single Step(0) is enough to send a batch and settle it.
        pipeline->Update(seconds);
        http.Poll();
    }
    // The collector's answer: it acknowledges the ids of the batch it received.
    static platform::HttpResponse Acknowledge(const platform::HttpRequest& request) {
        // Echoes the ids it was sent: a batch with a-1 and a-2 gets both back under
        // "acknowledged". The body must hold an events array.
        const json body = json::parse(request.body);
        json ids = json::array();
        for (const auto& e : body["events"]) ids.push_back(e["id"]);
        return platform::ScriptedHttp::Answer(200, json{{"acknowledged", ids}}.dump());
    }
};

TEST(AnalyticsPipelineTest, EachShapeGoesOutInItsEnvelopeWithIdTimeInstallAndCohort) {
    PipelineFixture f;
    f.prefs.SetString("ABTEST", "cohort_b");
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    GameAnalytics::TrackEvent(f.scene, "player_level_up", {{"level", std::int64_t{5}}});
    GameAnalytics::TrackEvent(f.scene, "last_unlocked_minion", {{"index", std::string("3")}});
    GameAnalytics::TrackAdEvent(f.scene, "video_ads_watch", "interstitial", "hud_close", "watched");
    const auto waiting = f.Waiting();
    ASSERT_EQ(waiting.size(), 4u);
    const std::string install = waiting[0]["install"];
    EXPECT_EQ(install.size(), 32u);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // Numbering starts at 1 and follows the order of tracking, so the event at index 3 ends in
        // -4.
        EXPECT_EQ(waiting[i]["id"], install + "-" + std::to_string(i + 1));
        EXPECT_EQ(waiting[i]["install"], install);
        EXPECT_EQ(waiting[i]["time"], std::int64_t{1772600767000});  // 2026-03-04T05:06:07Z
        EXPECT_EQ(waiting[i]["cohort"], "cohort_b");
    }
    // Compares the whole object, so a plain event may carry neither value nor params.
    EXPECT_EQ(waiting[0], (json{{"id", install + "-1"}, {"install", install}, {"time", 1772600767000}, {"cohort", "cohort_b"},
                                {"name", "rewarded_shown"}, {"shape", 1}}));
    EXPECT_EQ(waiting[1]["shape"], 2);
    EXPECT_EQ(waiting[1]["value"], 5);
    EXPECT_FALSE(waiting[1].contains("params"));
    EXPECT_EQ(waiting[2]["shape"], 3);
    EXPECT_EQ(waiting[2]["params"], (json{{"index", "3"}}));
    EXPECT_EQ(waiting[3]["shape"], 4);
    // The caller passes no connection; it is added on the way, and 0 is what this fixture yields.
    EXPECT_EQ(waiting[3]["params"],
              (json{{"ad_type", "interstitial"}, {"placement", "hud_close"}, {"result", "watched"}, {"connection", 0}}));
}

TEST(AnalyticsPipelineTest, NoParameterNamedAfterASecretLeavesTheGame) {
    PipelineFixture f;
    // The filter goes by the parameter's name and not its value: settings_action stays although
    // its text is private_key_copy, while the other three are dropped. ApiKey shows that capitals
    // and a missing underscore make no difference.
    GameAnalytics::TrackEvent(f.scene, "wallet",
                              {{"settings_action", std::string("private_key_copy")},
                               {"user_token", std::string("tok-123")},
                               {"private_key", std::string("0xabc")},
                               {"ApiKey", std::string("k")}});
    const auto waiting = f.Waiting();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]["params"], (json{{"settings_action", "private_key_copy"}}));
}

TEST(AnalyticsPipelineTest, EventsLeaveTheOutboxOnlyOnceTheCollectorNamesThem) {
    PipelineFixture f;
    for (int i = 0; i < 3; ++i) GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    const std::string first = f.Waiting()[0]["id"];
    // The collector keeps the first only (it names only that one), then all of them.
    f.http.Push(platform::ScriptedHttp::Answer(200, json{{"acknowledged", {first}}}.dump()));
    f.Step(0);
    EXPECT_EQ(f.store->Size(), 2u);
    EXPECT_EQ(f.http.Requests().size(), 1u);
    EXPECT_EQ(json::parse(f.http.Last().body)["events"].size(), 3u);
    EXPECT_EQ(f.http.Last().method, "POST");
    EXPECT_EQ(f.http.Last().url, kCollector);
    // It refuses the second for good and keeps the third: neither is sent again.
    const std::string second = f.Waiting()[0]["id"], third = f.Waiting()[1]["id"];
    f.http.Push(platform::ScriptedHttp::Answer(200, json{{"acknowledged", {third}}, {"rejected", {second}}}.dump()));
    f.Step(0);  // more waiting: the next batch goes at once
    EXPECT_EQ(f.store->Size(), 0u);
    // Counts acknowledged events only: one from each batch makes 2, and the refused one is left
    // out although it has left the store too.
    EXPECT_EQ(f.pipeline->GetStatus().sent, 2u);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "refused 1 events"));
    f.http.SetResponder([](const platform::HttpRequest& r) { return PipelineFixture::Acknowledge(r); });
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    f.pipeline->Flush();
    f.Step(0);
    EXPECT_EQ(f.store->Size(), 0u);
    EXPECT_EQ(f.pipeline->GetStatus().sent, 3u);
    EXPECT_EQ(f.pipeline->GetStatus().lastSendResult, "ok");
}

TEST(AnalyticsPipelineTest, AnUnreachableCollectorIsRetriedWithAGrowingWaitAndLosesNothing) {
    PipelineFixture f;
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    struct Answer {
        platform::HttpResponse response;
        const char* why;
    };
    // One kind of failure for each attempt: no reply, an error status, and a 200 whose body is not
    // JSON. A good status alone does not count as delivery.
    for (const Answer& a : {Answer{platform::ScriptedHttp::TransportError("connection refused"), "no answer"},
                            Answer{platform::ScriptedHttp::Answer(503, "busy"), "status 503"},
                            Answer{platform::ScriptedHttp::Answer(200, "<html>"), "names no acknowledged"}}) {
        f.http.Push(a.response);
    }
    std::vector<double> waits;
    // Each round steps in half seconds until one more request is recorded, so waited is the delay
    // before that send. The limit of 100 ends the loop if nothing is ever sent.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::size_t sent = f.http.Requests().size();
        double waited = 0;
        while (f.http.Requests().size() == sent && waited < 100) {
            f.Step(0.5);
            waited += 0.5;
        }
        f.Step(0);
        waits.push_back(waited);
        EXPECT_EQ(f.store->Size(), 1u);
    }
    EXPECT_EQ(f.pipeline->GetStatus().failures, 3);
    // waits[0] is left out: it is the time before the first send, when nothing has failed yet.
    EXPECT_LT(waits[1], waits[2]) << "the wait between tries grows";
    EXPECT_NE(f.pipeline->GetStatus().lastSendResult.find("acknowledged"), std::string::npos);
    // A flush sends at once, whatever the wait.
    f.http.SetResponder([](const platform::HttpRequest& r) { return PipelineFixture::Acknowledge(r); });
    f.pipeline->Flush();
    f.Step(0);
    f.Step(0);
    EXPECT_EQ(f.store->Size(), 0u);
}

TEST(AnalyticsPipelineTest, SwitchedOffNothingIsKeptOrSentAndTheOutboxEmpties) {
    PipelineFixture f;
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    f.pipeline->SetEnabled(false);
    EXPECT_EQ(f.store->Size(), 0u);
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    f.Step(60);
    EXPECT_EQ(f.store->Size(), 0u);
    EXPECT_TRUE(f.http.Requests().empty());
    f.pipeline->SetEnabled(true);
    GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
    // One and not two: the event tracked while the pipeline was off does not come back.
    EXPECT_EQ(f.store->Size(), 1u);
}

struct OutboxFileTest : ::testing::Test {
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("mw-outbox-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    OutboxFileTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~OutboxFileTest() override { fs::remove_all(dir); }
};

// What a kill leaves is the files as they are between two frames: copied while the game runs.
TEST_F(OutboxFileTest, AKillWithTheCollectorUnreachableLosesNoEventAndKeepsTheIds) {
    const std::string path = (dir / "outbox.sqlite").string();
    fs::create_directories(dir / "killed");
    std::string install;
    {
        PipelineFixture f(std::make_unique<platform::SqliteEventOutbox>(path, f.log));
        f.http.SetResponder([](const platform::HttpRequest&) {
            return platform::ScriptedHttp::TransportError("unreachable");
        });
        for (int i = 0; i < 3; ++i) GameAnalytics::TrackEvent(f.scene, "rewarded_shown");
        f.Step(0);
        f.Step(0);
        install = f.Waiting()[0]["install"];
        // SQLite may hold recent commits in the -wal file, so the database file alone could miss
        // events. The copy is made while the outbox is still open, because closing it could merge
        // and remove that file.
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(path + suffix)) fs::copy_file(path + suffix, (dir / "killed" / "outbox.sqlite").string() + suffix);
    }
    PipelineFixture after(std::make_unique<platform::SqliteEventOutbox>((dir / "killed" / "outbox.sqlite").string(), after.log));
    const auto waiting = after.Waiting();
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting[2]["id"], install + "-3");
    // The fourth event is tracked through a second fixture on the copied files, yet continues the
    // first one's install id and count.
    GameAnalytics::TrackEvent(after.scene, "rewarded_shown");
    EXPECT_EQ(after.Waiting().back()["id"], install + "-4") << "the numbering goes on; no id is given twice";
}

TEST_F(OutboxFileTest, AFileThatIsNoOutboxIsSetAsideAndAFreshOneOpens) {
    const std::string path = (dir / "outbox.sqlite").string();
    { std::ofstream(path) << std::string(4096, 'x'); }
    engine::Log log;
    // The 4096 x characters are not a SQLite database. Opening moves that file to the .corrupt
    // name and starts an empty one in its place, so the store still writes to disk.
    platform::SqliteEventOutbox outbox(path, log);
    EXPECT_TRUE(outbox.Persistent());
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    EXPECT_TRUE(outbox.Append({"a-1", "{}"}));
    EXPECT_EQ(outbox.Size(), 1u);
}

TEST(EventCatalogue, NamesAndFamiliesFindTheirShape) {
    struct Case {
        const char* name;
        GameAnalytics::Shape shape;
    };
    using S = GameAnalytics::Shape;
    for (const Case& c : {Case{"level_up", S::Dictionary}, Case{"player_level_up", S::Value},
                          Case{"cardEvents_open_panel", S::StringParam}, Case{"cardEvents_tap_on_card_3", S::Plain},
                          Case{"show_round_booster_Coins", S::Plain}, Case{"wallet", S::Dictionary}}) {
        const auto* entry = GameAnalytics::FindInCatalogue(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->shape, c.shape) << c.name;
    }
    EXPECT_EQ(GameAnalytics::FindInCatalogue("show_round_booster_"), nullptr) << "a family needs its suffix";
    // level_up is a whole name and not a family, so a longer name that begins with it finds
    // nothing.
    EXPECT_EQ(GameAnalytics::FindInCatalogue("level_ups"), nullptr);
}

}  // namespace
