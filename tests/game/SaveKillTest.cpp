/*
 * Kills a running game at random moments and checks that what it left on disk still loads. In each
 * round a forked child plays and saves without pause until the parent sends SIGKILL, then the
 * parent opens the same folder as a new game. The folder is kept between rounds, so each child
 * carries on from what the last kill left behind. The parent's own game is closed at the end of
 * its round, so no database connection is open across a fork.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/Cell.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "core/GameManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/SqlitePrefs.hpp"
#include "platform/StoredDouble.hpp"
#include "scenes/GameScene.hpp"

namespace {

// The game on disk as the host runs it: SQLite preferences and the data folder.
struct DiskGame {
    // Members are built in this order and destroyed in reverse: preferences and files need the
    // log, and the scene needs the finished services.
    engine::Log log;
    platform::SqlitePrefs prefs;
    platform::DiskFiles files;
    platform::RecordingAudio audio;
    platform::Services services;
    engine::Scene scene;

    explicit DiskGame(const std::filesystem::path& dir)
        : prefs((dir / "prefs.sqlite").string(), log),
          files(dir, log),
          services(Wire(log, prefs, files, audio)),
          scene("Main", 1, services, 11) {
        scenes::BuildGameScene(scene);
    }
    // Called from the initialiser list once the four members it points to exist, which is why
    // services is declared after them.
    static platform::Services Wire(engine::Log& log, platform::Prefs& prefs,
                                   platform::Files& files, platform::Audio& audio) {
        platform::Services s;
        s.log = &log;
        s.prefs = &prefs;
        s.files = &files;
        s.audio = &audio;
        return s;
    }
};

// Plays and saves as fast as it can until it is killed: coins change, minions arrive and every
// frame ends with a save, so a kill lands inside a save more often than not.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dir) {
    DiskGame game(dir);
    // Eight ticks of 0.5 s make 4 s, beyond the time in which saving is refused.
    for (int i = 0; i < 8; ++i) game.scene.Tick(0.5);  // past the first 3 s
    auto* gm = game.scene.Get<GameManager>();
    auto* map = game.scene.Get<Map>();
    auto* minions = game.scene.Get<MinionsManager>();
    auto* save = game.scene.Get<Save>();
    // A limit on real time, so a child that is not killed ends by itself after about 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
        gm->TotalCoins += 1.5 + i;
        Cell* cell = map->Cells[static_cast<std::size_t>(i % 16)];
        // An occupied cell is passed over; the walk returns to it 16 frames later.
        if (cell->IsEmpty && cell->IsReallyEmpty()) minions->SpawnMinionExecute(*cell, i % 30, 0.f);
        minions->LastUnlockedMinion = i % 100;
        game.scene.Tick(1.0 / 40.0);
        save->SaveToPreferences();
    }
    // _exit skips destructors and exit handlers, which belong to the test process this child was
    // forked from. A normal exit also makes WIFSIGNALED false, and that is how the parent notices.
    _exit(3);  // never killed: the parent reports it
}

TEST(SaveKillTest, AKilledGameAlwaysLeavesASaveThatLoads) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 chance(20260102);
    std::uniform_int_distribution<int> delayMs(30, 400);

    int killedWithSave = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) PlayUntilKilled(dir);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(chance)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Reaps the child, so it is certainly gone before the parent opens its files.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended by itself";

        DiskGame game(dir);
        // 80 ticks are 2 s: enough for the late cells, yet short of the 3 s after which this game
        // could save over the state being checked.
        for (int i = 0; i < 80; ++i) game.scene.Tick(1.0 / 40.0);  // late cells arrive at 1 s
        for (const auto& entry : game.log.Pending())
            EXPECT_NE(entry.level, engine::LogLevel::Error) << "round " << round << ": " << entry.text;
        if (!game.prefs.HasKey("PrefsSaveExist")) continue;  // killed before the first save
        ++killedWithSave;
        auto coins = platform::StoredDouble::Parse(game.prefs.GetString("TotalCoins"));
        ASSERT_TRUE(coins) << "round " << round;
        const int count = game.prefs.GetInt("AllMinionsCount");
        int onBoard = 0;
        for (Cell* cell : game.scene.Get<Map>()->Cells) onBoard += !cell->Minions().empty();
        // Count and board entries must belong together: a kill between writing the two would show
        // as a difference here.
        EXPECT_EQ(onBoard, count) << "round " << round;
    }
    // Rounds without a save are skipped, so this makes sure that more than 15 of the 25 really
    // tested something.
    EXPECT_GT(killedWithSave, 15);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
