/*
 * Runs the whole way of the remote configuration, from the download to the values the game uses,
 * on a real scene with scripted web answers. At each start Config takes the downloaded document,
 * the cached one or the built-in record; a cohort of the A/B test may then change single values.
 * Prefs, cache folder and web client belong to the fixture and outlive the scene, so a second
 * Start() behaves like the next launch of the game. An answer has to be pushed before the Start()
 * that is to receive it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "persistence/ABTestsManager.hpp"
#include "persistence/Config.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/http/ScriptedHttp.hpp"
#include "scenes/GameScene.hpp"

namespace {

using platform::ScriptedHttp;

// A document of two cohorts, A then B, each moving the bonus-box wait.
std::string Document(const std::string& newUsers, const std::string& tests = R"([
    {"id": "A", "CohortWeight": 50, "values": {"BoosterBoxTimeMin": "61"}},
    {"id": "B", "CohortWeight": 50, "values": {"BoosterBoxTimeMin": "62"}}])") {
    // newUsers is put between quotes as plain text, so a test can pass a share that is no whole
    // number. The cohort list goes in as raw JSON and has to bring its own brackets.
    return R"({"DefaultValues": {"simple_version_enabled": "false", "BoosterBoxTimeMin": "90",
               "ab_test_new_users": ")" + newUsers + R"("}, "ABTests": )" + tests + "}";
}
// Takes whole numbers directly. Without this overload Document(100) would not compile, and the
// literal 0 would be read as a null pointer to text.
std::string Document(int newUsers) { return Document(std::to_string(newUsers)); }
std::string Document(int newUsers, const std::string& tests) { return Document(std::to_string(newUsers), tests); }

// The game scene with a scripted web client and a data folder that outlive it: Start() builds a
// fresh scene on them, as a new start of the game does.
struct PipelineFixture {
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    std::filesystem::path dir;
    std::unique_ptr<platform::DiskFiles> files;
    ScriptedHttp http;
    // Holds plain pointers to the members above, which therefore have to live longer than any
    // scene built on them.
    platform::Services services;
    std::unique_ptr<engine::Scene> scene;

    PipelineFixture() {
        // The fixture's address is part of the name, so fixtures that exist at the same time, as
        // in the cohort tests, never share a cache.
        dir = std::filesystem::temp_directory_path() /
              ("mw-config-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // An address can come up again in a later run, so a folder left behind is emptied first;
        // an old cache would change what a first start does.
        std::filesystem::remove_all(dir);
        files = std::make_unique<platform::DiskFiles>(dir.string(), log);
        services.log = &log;
        services.prefs = &prefs;
        services.audio = &audio;
        services.files = files.get();
        services.http = &http;
        services.configUrl = "https://config.test/remote-config.json";
    }
    ~PipelineFixture() {
        // The scene goes before its folder is deleted, so it cannot use the cache files while they
        // disappear.
        scene.reset();
        std::filesystem::remove_all(dir);
    }
    void Start(std::uint64_t seed = 7) {
        // The old scene is taken down before the new one is built, so two scenes never work on the
        // same prefs and files at once.
        scene.reset();
        // Drops the entries of the previous start, so Logged() speaks only of the present one.
        log.Take();
        scene = std::make_unique<engine::Scene>("Main", 1, services, seed);
        scenes::BuildGameScene(*scene);
        // Eight ticks, enough for a scripted answer to arrive and be applied before the test goes
        // on.
        Seconds(0.2);
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole tick; a product such as 7.9999 would otherwise
        // lose one.
        for (int i = 0; i < static_cast<int>(s * 40 + 0.5); ++i) {
            // Polled ahead of the tick, so the scene steps with any answer that has just come in.
            http.Poll();
            scene->Tick(1.0 / 40);
        }
    }
    // The default text tells a key that was never written from one that holds an empty text.
    std::string Stored() { return prefs.GetString("ABTEST", "<absent>"); }
    int BoxWait() { return static_cast<int>(scene->Get<GameEvents::BoxesSpawner>()->SpawnBoxMinSec); }
    Config& config() { return *scene->Get<Config>(); }
    std::string Debug() { return scene->Get<ConfigHandler>()->debugText; }
    std::string Cache() { return files->Read(Config::kCacheFile).value_or("<none>"); }
    bool Logged(const std::string& text) {
        return log.Contains(text);
    }
};

TEST(ABTests, TheCohortOfARandomValueOnTheRunningWeights) {
    auto tests = [](float a, float b) {
        return std::vector<ABTest>{{"A", a, {}}, {"B", b, {}}};
    };
    struct Case {
        float weightA, weightB, value;
        int cohort;
    };
    // The weights add up to borders, and a border belongs to the cohort below it: with 50/50 the
    // value 50 is still A and 50.01 is B. With 30/30 the borders are 30 and 60, so 45 gives B,
    // while 75 lies past both and falls to the first cohort.
    for (const Case& c : {Case{50, 50, 50.0f, 0}, Case{50, 50, 50.01f, 1}, Case{30, 30, 75, 0}, Case{30, 30, 45, 1},
                          Case{30, 30, 0, 0}})
        EXPECT_EQ(ABTestsManager::CohortFor(tests(c.weightA, c.weightB), c.value), c.cohort)
            << c.weightA << "/" << c.weightB << " at " << c.value;
}

TEST(ConfigPipeline, TheShareOfNewPlayersDecidesBetweenACohortAndTheReferenceGroup) {
    // The cohort is drawn at random, so several seeds are tried and the later checks follow
    // whichever cohort came out.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        PipelineFixture all;
        all.http.Push(ScriptedHttp::Answer(200, Document(100)));
        all.Start(seed);
        const std::string cohort = all.Stored();
        EXPECT_TRUE(cohort == "A" || cohort == "B") << cohort;
        EXPECT_EQ(all.BoxWait(), cohort == "A" ? 61 : 62);
        EXPECT_EQ(all.prefs.GetInt("ABTestCurrentCohort", -1), cohort == "A" ? 0 : 1);
        EXPECT_NE(all.Debug().find("\ncohort " + cohort + " selected"), std::string::npos);
        EXPECT_NE(all.Debug().find("\nconfig loaded from server:  https://config.test/remote-config.json \n"),
                  std::string::npos);

        // The same seed with a share of 0 % ends outside the test, so here the share decides and
        // not the draw.
        PipelineFixture none;
        none.http.Push(ScriptedHttp::Answer(200, Document(0)));
        none.Start(seed);
        EXPECT_EQ(none.Stored(), "NONE_REFERENCE_GROUP");
        EXPECT_EQ(none.BoxWait(), 90);  // the plain document
        EXPECT_NE(none.Debug().find("\n reference group selected (no ab tests for this user)"), std::string::npos);

        // A share that is not a whole number is logged and the built-in 100 % holds.
        PipelineFixture bad;
        bad.http.Push(ScriptedHttp::Answer(200, Document("12.5")));
        bad.Start(seed);
        // Any cohort shows that the share of 100 % was in force; the reference group would mean
        // that the bad value had been read as a low one.
        EXPECT_TRUE(bad.Stored() == "A" || bad.Stored() == "B") << bad.Stored();
        EXPECT_TRUE(bad.Logged("ab_test_new_users"));
    }
}

TEST(ConfigPipeline, TheSameSeedChoosesTheSameCohortAndLeavesTheGamesDrawsAlone) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // A new fixture has empty prefs, so the second run must draw again and cannot just read
        // the stored cohort.
        PipelineFixture f;
        f.http.Push(ScriptedHttp::Answer(200, Document(100)));
        f.Start(11);
        if (run == 0) first = f.Stored();
        EXPECT_EQ(f.Stored(), first);
    }
    PipelineFixture with, without;
    with.http.Push(ScriptedHttp::Answer(200, Document(100)));
    with.Start(5);
    // Without an address nothing is downloaded and no cohort is chosen, which gives a game to
    // compare with.
    without.services.configUrl.clear();
    without.Start(5);
    // Equal next numbers from equal seeds show that choosing a cohort takes nothing from the
    // game's own random sequence.
    EXPECT_EQ(with.scene->GetRandom().Range(0, 1000000), without.scene->GetRandom().Range(0, 1000000));
}

TEST(ConfigPipeline, AStoredCohortIsAppliedByItsIdAndTurnedOffWhenItLeavesTheDocument) {
    PipelineFixture f;
    f.prefs.SetString("ABTEST", "B");
    // Index 1 was B's place in the old list; in the document below that place belongs to A. Going
    // by the index would give a wait of 61, going by the id gives 62.
    f.prefs.SetInt("ABTestCurrentCohort", 1);
    // B moved to the front of the list.
    f.http.Push(ScriptedHttp::Answer(200, Document(100, R"([
        {"id": "B", "CohortWeight": 50, "values": {"BoosterBoxTimeMin": "62"}},
        {"id": "A", "CohortWeight": 50, "values": {"BoosterBoxTimeMin": "61"}}])")));
    f.Start();
    EXPECT_EQ(f.Stored(), "B");
    EXPECT_EQ(f.BoxWait(), 62);
    EXPECT_NE(f.Debug().find("\ncurrent abTest TURN ON"), std::string::npos);

    // The next document no longer runs B: the player goes to the reference group for good.
    f.http.Push(ScriptedHttp::Answer(200, Document(100, R"([{"id": "C", "CohortWeight": 100, "values": {}}])")));
    f.Start();
    EXPECT_EQ(f.Stored(), "NONE_REFERENCE_GROUP");
    EXPECT_EQ(f.BoxWait(), 90);
    EXPECT_NE(f.Debug().find("\n move user to default config (reference group)"), std::string::npos);
    f.http.Push(ScriptedHttp::Answer(200, Document(100, R"([{"id": "C", "CohortWeight": 100, "values": {}}])")));
    // The share is 100 % and C holds the whole weight, so a new draw would have to pick C. The
    // stored reference group prevents that draw.
    f.Start();
    EXPECT_EQ(f.Stored(), "NONE_REFERENCE_GROUP");
}

TEST(ConfigPipeline, AFailedFirstDownloadAppliesTheBuiltInValuesWithoutTheSimpleVersionOrACohort) {
    PipelineFixture f;
    f.http.Push(ScriptedHttp::TransportError("Could not resolve host: config.test"));
    f.Start();
    EXPECT_TRUE(f.Logged("ERROR: Could not resolve host: config.test"));
    // No cohort has been stored, not even the reference group, so the choice remains open for a
    // later start.
    EXPECT_EQ(f.Stored(), "<absent>");
    EXPECT_EQ(f.config().source, "built-in");
    // The built-in wait is 100 and the test document's is 90, so the number tells which of the two
    // was applied.
    EXPECT_EQ(f.BoxWait(), 100);  // the built-in record was applied
    EXPECT_FALSE(f.prefs.HasKey("SimpleVersion"));
    // Leaves time for a change of scene, which must not happen.
    f.Seconds(0.2);
    EXPECT_EQ(f.scene->Name(), "Main");
    EXPECT_EQ(f.Cache(), "<none>");
}

TEST(ConfigPipeline, ABadAnswerKeepsTheLastGoodDocumentAndItsCache) {
    struct Case {
        const char* name;
        platform::HttpResponse answer;
        const char* logged;
    };
    const std::string good = Document(100);
    // Several bodies contain the good document, so that only the fault around it can cause the
    // refusal. The oversized one puts 300 * 1024 = 307200 spaces in front, which JSON permits, and
    // fails on length alone; the 404 fails on its status.
    const Case cases[] = {
        {"malformed", ScriptedHttp::Answer(200, "{\"DefaultValues\": "), "not valid JSON"},
        {"wrong shape", ScriptedHttp::Answer(200, R"({"DefaultValues": [1, 2]})"), "\"DefaultValues\" is not an object"},
        {"cohorts of the wrong shape", ScriptedHttp::Answer(200, R"({"DefaultValues": {}, "ABTests": {"id": "A"}})"),
         "\"ABTests\" is not a list"},
        // The JSON reader stops at a NUL byte: the good document before it must not pass.
        {"a NUL byte and garbage after a good document",
         ScriptedHttp::Answer(200, good + std::string(1, '\0') + "}{garbage"), "a NUL byte at byte"},
        {"oversized", ScriptedHttp::Answer(200, std::string(300 * 1024, ' ') + good), "more than the 262144"},
        {"not found", ScriptedHttp::Answer(404, good), "HTTP 404"},
        {"server error", ScriptedHttp::Answer(503, "busy"), "HTTP 503"},
        {"time-out", ScriptedHttp::TransportError("Operation timed out after 10000 milliseconds"), "timed out"},
    };
    for (const Case& c : cases) {
        PipelineFixture f;
        f.http.Push(ScriptedHttp::Answer(200, good));
        f.Start();
        const std::string cohort = f.Stored();
        // The second start depends on this cache, so the case stops here if the first start did
        // not store the document unchanged.
        ASSERT_EQ(f.Cache(), good);
        f.http.Push(c.answer);
        f.Start();
        EXPECT_TRUE(f.Logged("ERROR: ")) << c.name;
        EXPECT_TRUE(f.Logged(c.logged)) << c.name;
        EXPECT_EQ(f.Cache(), good) << c.name;
        // The source is the cache and not the built-in record, so one bad answer does not throw
        // the player back to the first values.
        EXPECT_EQ(f.config().source, "cache") << c.name;
        // The player also stays in the cohort, and the cohort's value is applied on top of the
        // cached document.
        EXPECT_EQ(f.Stored(), cohort) << c.name;
        EXPECT_EQ(f.BoxWait(), cohort == "A" ? 61 : 62) << c.name;
        EXPECT_NE(f.Debug().find("\nconfig loaded from file"), std::string::npos) << c.name;
    }
}

TEST(ConfigPipeline, AWebClientThatNeverAnswersCountsAsATimeOut) {
    PipelineFixture f;
    // An empty optional means no answer yet, so the request stays open however often it is polled.
    f.http.SetResponder([](const platform::HttpRequest&) { return std::optional<platform::HttpResponse>(); });
    f.Start();
    EXPECT_TRUE(f.config().running);
    EXPECT_EQ(f.http.Last().timeoutSeconds, 10);
    // The web client never reports a failure here, so Config has to end the wait by itself; 16 s
    // is well past the 10 s it asked for.
    f.Seconds(16);
    EXPECT_FALSE(f.config().running);
    EXPECT_TRUE(f.Logged("ERROR: no answer from https://config.test/remote-config.json within 10 s"));
    // The request has been given up as well, so a late answer has nothing left to arrive at.
    EXPECT_EQ(f.http.InFlight(), 0u);
}

}  // namespace
