#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Cell.hpp"
#include "core/CellItem.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/nrbf/SaveData.hpp"
#include "scenes/GameScene.hpp"

// The whole game scene over preferences in memory and a data folder on disk, which outlive the
// scene: Restart() quits the scene and builds a fresh one on the same store and folder.
struct SaveFixture {
    static constexpr double kFrame = 1.0 / 40.0;

    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    std::filesystem::path folder;
    std::unique_ptr<platform::DiskFiles> files;
    platform::Services services;
    // Declared last, so it would also be destroyed first, while the services it was built with
    // still exist.
    std::unique_ptr<engine::Scene> scene;

    SaveFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-save-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer. If it fails, folder stays
        // empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        files = std::make_unique<platform::DiskFiles>(folder, log);
        services.log = &log;
        services.prefs = &prefs;
        services.files = files.get();
        services.audio = &audio;
    }
    ~SaveFixture() {
        // The scene goes before the folder it may still use. The error_code form of remove_all
        // reports a failure without throwing from a destructor.
        scene.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // Builds the game scene; nothing has started until the first frame.
    void Boot(std::uint64_t seed = 7) {
        scene = std::make_unique<engine::Scene>("Main", 1, services, seed);
        scenes::BuildGameScene(*scene);
    }
    void Restart() {
        scene->SendApplicationQuit();
        scene.reset();
        Boot();
    }
    // The app goes to the background (the store is written), then the process dies: the scene
    // goes without a quit, and the game starts again from what the store held at the pause.
    void KillAfterPause() {
        scene->SendApplicationPause(true);
        platform::MemoryPrefs written = prefs;
        scene.reset();
        prefs = written;
        Boot();
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            scene->Tick(dt);
            audio.Advance(dt);
        }
    }
    void Seconds(double seconds, double dt = kFrame) {
        // Adding 0.5 rounds to the nearest frame: 3.5 s at 0.025 s gives 140 frames, even if the
        // division comes out slightly below 140.
        Frames(static_cast<int>(seconds / dt + 0.5), dt);
    }

    GameManager& Wallet() const { return *scene->Get<GameManager>(); }
    MinionsManager& Minions() const { return *scene->Get<MinionsManager>(); }
    Save& Saver() const { return *scene->Get<Save>(); }
    // at() throws for an index outside the board, including a negative one, which the cast turns
    // into a huge number.
    Cell& CellAt(int index) const { return *scene->Get<Map>()->Cells.at(static_cast<std::size_t>(index)); }

    // What a cell shows: "minion 3", "box 0", or "" for an empty cell.
    std::string Content(int index) const {
        CellItem* item = CellAt(index).Item();
        if (!item) return "";
        return std::string(item->ItemKind()) + " " + std::to_string(item->ItemLevel());
    }

    void WriteLegacyFile(const platform::nrbf::SaveData& data) {
        auto bytes = data.Write();
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(bytes.ok()) << bytes.error().What();
        ASSERT_TRUE(files->WriteAtomic(
            "/savedata.dat", std::string(bytes->begin(), bytes->end())));
    }

    bool Logged(engine::LogLevel level, std::string_view text) const {
        return log.Contains(level, text);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& entry : log.Pending())
            if (entry.level == engine::LogLevel::Error) out.push_back(entry.text);
        return out;
    }
};
