/*
 * Checks the order in which a scene calls its components, and how a game swaps one scene for
 * another. Recorder components pass each lifecycle call to Note, which appends it to the vector
 * that the shared journal pointer refers to, and the tests compare that vector with the expected
 * order. The pointer has to be set before the components run and cleared before its vector dies.
 * The game tests use no fixture: they hand engine::Game a factory that builds a scene by index,
 * then advance it with Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Game.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace {

// Not owned: it refers to the vector of the running test, so just one test at a time can record.
std::vector<std::string>* journal = nullptr;

// Scenes outlive the journal in some fixtures, so late entries are dropped.
void Note(const std::string& entry) {
    if (journal) journal->push_back(entry);
}

struct Recorder : engine::Component {
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Awake() override { Note(tag + ".Awake"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override { Note(tag + ".Update"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(tag + (p ? ".Pause" : ".Resume")); }
};

struct Manager : engine::SingletonBehaviour<Manager> {};

// The destructor body clears journal before entries and the EngineFixture base are destroyed, so
// an OnDestroy sent during teardown meets the null check in Note rather than a dead vector.
struct SceneTest : ::testing::Test, EngineFixture {
    std::vector<std::string> entries;
    SceneTest() { journal = &entries; }
    ~SceneTest() override { journal = nullptr; }
};

TEST_F(SceneTest, LifecycleRunsAwakeOfAllThenStartThenUpdatesInCreationOrder) {
    scene.Add<Recorder>("a");
    scene.Add<Recorder>("b");
    scene.Begin();
    Frames(2);
    EXPECT_EQ(entries, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start",
                                                 "a.Update", "b.Update", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, AComponentCreatedDuringPlayAwakesAtOnceAndStartsNextFrame) {
    // This frame puts the scene in play first, so the Awake below comes from Add itself and not
    // from the start of the scene.
    Frames(1);
    scene.Add<Recorder>("late");
    EXPECT_EQ(entries, (std::vector<std::string>{"late.Awake"}));
    Frames(1);
    EXPECT_EQ(entries, (std::vector<std::string>{"late.Awake", "late.Start", "late.Update"}));
}

TEST_F(SceneTest, DestroyedComponentsStopUpdatingAndGetOnDestroyAtTheEndOfTheFrame) {
    auto& r = scene.Add<Recorder>("r");
    Frames(1);
    scene.Destroy(r);
    // Destroy only marks the component: right after the call the last entry is still the update of
    // the first frame.
    EXPECT_EQ(entries.back(), "r.Update");
    Frames(2);
    EXPECT_EQ(entries.back(), "r.OnDestroy");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "r.Update"), 1);
}

TEST_F(SceneTest, ASecondSingletonRaisesAndTheFirstStays) {
    auto& first = scene.Add<Manager>();
    try {
        scene.Add<Manager>();
        // FAIL returns from the test, so the lookups below run only when the second Add has
        // thrown.
        FAIL() << "expected SingletonError";
    } catch (const engine::SingletonError& e) {
        EXPECT_STREQ(e.what(), "An instance of this singleton already exists.");
    }
    // Comparing addresses shows that the rejected second instance did not take the place of the
    // first.
    EXPECT_EQ(scene.Get<Manager>(), &first);
    EXPECT_EQ(Manager::Instance(scene), &first);
    scene.Destroy(first);
    Frames(1);
    EXPECT_EQ(scene.Get<Manager>(), nullptr);
}

TEST_F(SceneTest, PauseReachesEveryComponent) {
    scene.Add<Recorder>("a");
    // No frame has run, so the journal holds no Awake or Start: the pause message is delivered
    // directly, even to components that have not woken.
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    EXPECT_EQ(entries, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST(GameTest, ASceneLoadHappensAfterTheFrameAndKeepsTheRealClock) {
    std::vector<std::string> entries;
    journal = &entries;
    engine::Log log;
    platform::Services services;
    services.log = &log;
    engine::Game game(services, {"First", "Main"},
                      [](engine::Game& g, int index) {
                          auto s = std::make_unique<engine::Scene>(
                              index == 0 ? "First" : "Main", index, g.Services(), 1, &g);
                          // The tag follows the index, so "first.OnDestroy" can only come from the
                          // scene that was replaced.
                          s->Add<Recorder>(index == 0 ? "first" : "main");
                          return s;
                      },
                      42);
    game.Start(0);
    game.Tick(0.5);
    game.CurrentScene()->LoadScene(1);
    // LoadScene only leaves a request; the old scene stays current until the next Tick ends.
    EXPECT_EQ(game.CurrentScene()->BuildIndex(), 0);
    game.Tick(0.5);
    EXPECT_EQ(game.CurrentScene()->BuildIndex(), 1);
    // Two ticks of 0.5 add up to 1.0 of real time, carried into the new scene, whose own time
    // starts again at 0.
    EXPECT_DOUBLE_EQ(game.CurrentScene()->GetTime().realtimeSinceStartup, 1.0);
    EXPECT_DOUBLE_EQ(game.CurrentScene()->GetTime().time, 0.0);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "first.OnDestroy"), entries.end());
    game.CurrentScene()->LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
    // The game is destroyed after this line, so the entries of its last scene are dropped and no
    // later test writes to this vector.
    journal = nullptr;
}

// The canvas width the host asks for: the current scene takes it at once, and a scene loaded
// later has it before any of its components starts.
struct WidthAtStart : engine::Component {
    // Start writes through this without a null check, so the factory sets it straight after Add.
    float* seen = nullptr;
    void Start() override { *seen = GetScene().Root().sizeDelta.x; }
};

TEST(GameTest, TheCanvasWidthReachesTheCurrentSceneAndEveryLaterOneBeforeItStarts) {
    engine::Log log;
    platform::Services services;
    services.log = &log;
    float seen = 0;
    engine::Game game(services, {"First", "Main"},
                      [&seen](engine::Game& g, int index) {
                          auto s = std::make_unique<engine::Scene>(index == 0 ? "First" : "Main", index,
                                                                   g.Services(), 1, &g);
                          s->Add<WidthAtStart>().seen = &seen;
                          return s;
                      },
                      42);
    game.Start(0);
    game.Tick(0.1);
    EXPECT_FLOAT_EQ(seen, 720);
    game.SetCanvasSize(960, 1280);
    EXPECT_FLOAT_EQ(game.CurrentScene()->Root().sizeDelta.x, 960);
    game.CurrentScene()->LoadScene(1);
    game.Tick(0.1);
    // The first tick ends with the scene change and the second runs Start in the new scene, which
    // overwrites the 720 left in seen.
    game.Tick(0.1);
    ASSERT_EQ(game.CurrentScene()->BuildIndex(), 1);
    EXPECT_FLOAT_EQ(seen, 960);
}

}  // namespace
