/*
 * Starts the emulator, builds real disk files, a secret box and a libcurl client around it, and
 * runs game scenes on top. `services` holds plain pointers to the fixture's members, so these have
 * to outlive each scene. NewScene replaces only the scene, which is how a test plays a restart on
 * the same data. Nothing runs in the background on the game's side: RunUntil and RunFor poll HTTP
 * and tick the scene, and Await and NewPlayer build on RunUntil.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Emulator.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/ErrorPanel.hpp"
#include "nft/ServiceSettings.hpp"
#include "nft/UserManager.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/Services.hpp"
#include "platform/SystemClock.hpp"
#include "platform/http/CurlHttp.hpp"
#include "platform/secrets/SodiumSecretBox.hpp"

// The shipped settings file, pointed at an emulator that accepts its credentials.
inline Vantor::ServiceSettings ShippedSettings() {
    // Without the variable the path starts at the working directory.
    const char* root = std::getenv("MW_SOURCE_DIR");
    std::string error;
    auto settings = Vantor::ServiceSettings::LoadFile(
        std::string(root ? root : ".") + "/assets/nft-service.json", &error);
    // EXPECT, because ASSERT needs a function returning void. A failed load marks the test and
    // goes on with default settings.
    EXPECT_TRUE(settings.has_value()) << error;
    return settings.value_or(Vantor::ServiceSettings{});
}

// The emulator on an ephemeral loopback port, and game scenes that reach it through libcurl.
class LiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = ShippedSettings();
        orlo::EmulatorOptions options;
        // Port 0 asks for a free one, so the URLs below can be filled in only after Start.
        options.port = 0;
        options.tenantId = settings.tenantId;
        options.apiKey = settings.apiKey;
        options.recordRequests = true;
        emulator = std::make_unique<orlo::Emulator>(options);
        std::string error;
        ASSERT_TRUE(emulator->Start(&error)) << error;
        settings.baseUrl = emulator->ApiUrl();
        settings.priceUrl = emulator->BaseUrl() + "/";
        settings.timeUrl = emulator->BaseUrl() + "/";
        settings.retry = {0.2, 1.0, 6};

        // Process id and test name keep parallel runs and neighbouring tests apart; what an
        // earlier run left there is removed first.
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("mw-live-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        files = std::make_unique<platform::DiskFiles>(dataDir / "data", log);
        // The key folder lies beside `data`, not inside it, so the key is kept apart from the file
        // it seals.
        secrets = platform::SodiumSecretBox::FromKeyFolder((dataDir / "config").string(), log);
        services.log = &log;
        http = std::make_unique<platform::CurlHttp>();
        services.http = http.get();
        services.prefs = &prefs;
        services.files = files.get();
        services.secrets = &secrets;
        services.clock = &clock;
        NewScene();
    }

    void TearDown() override {
        // The scene goes first, since its components reach HTTP and files through plain pointers.
        scene.reset();
        http.reset();  // closes the kept-alive connections before the server waits for them
        emulator->Stop();
        std::filesystem::remove_all(dataDir);
    }

    // A fresh game scene on the same services (as after a restart), its components begun.
    void NewScene(std::optional<Vantor::ServiceSettings> withSettings = std::nullopt) {
        // Destroying the old scene first keeps two scenes from living on the same files at once;
        // the assignment alone would build the new one before dropping the old. Pointers a test
        // took from the old scene are invalid from here on.
        scene.reset();
        scene = std::make_unique<engine::Scene>("live", 1, services, 11);
        panel = &scene->Add<Vantor::ErrorPanel>();
        users = &scene->Add<Vantor::UserManager>();
        client = &scene->Add<Vantor::BLOCKCHAIN>(withSettings.value_or(settings), 5);
        // A frame of zero length begins the components without moving the scene's clocks.
        scene->Tick(0);
    }

    // Frames until `done` holds or the wall time runs out; each frame is 0.05 s on the scene's
    // clocks, so the re-issue pauses pass quickly.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(wallSeconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            // Polling before the tick lets the scene react to an answer in the same frame. With at
            // least 1 ms of sleep per 0.05 s frame, a scene pause of 1 s passes in 20 frames, some
            // 20 ms at best.
            http->Poll();
            scene->Tick(0.05);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look after the deadline; with a limit of zero this is the only check.
        return done();
    }
    void RunFor(double sceneSeconds) {
        // Counts scene time, not wall time: 0.5 means about ten frames.
        for (double t = 0; t < sceneSeconds; t += 0.05) {
            http->Poll();
            scene->Tick(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Waits for one answer of an operation that calls back with a T.
    template <typename T>
    std::optional<T> Await(const std::function<void(std::function<void(const T&)>)>& start) {
        // Stays empty if no answer comes within RunUntil's ten seconds, so callers check the
        // result before using it.
        std::optional<T> got;
        start([&](const T& value) { got = value; });
        RunUntil([&] { return got.has_value(); });
        return got;
    }

    Vantor::User NewPlayer() {
        auto user = Await<Vantor::User>([&](auto cb) { client->CreatePlayer(cb, ""); });
        EXPECT_TRUE(user.has_value());
        return user.value_or(Vantor::User{});
    }

    std::string ProjectId(int no) const {
        // For tenant "t" and number 1 this gives "t-1..1".
        return settings.tenantId + "-" + std::to_string(no) + ".." + std::to_string(no);
    }

    int RequestsTo(const std::string& method, const std::string& pathEnd) const {
        int n = 0;
        // Compares only the end of the path, and counts across all scenes of the test, since the
        // emulator outlives them.
        for (const auto& r : emulator->Requests())
            if (r.method == method && r.path.ends_with(pathEnd)) ++n;
        return n;
    }

    Vantor::ServiceSettings settings;
    std::unique_ptr<orlo::Emulator> emulator;
    engine::Log log;
    std::unique_ptr<platform::CurlHttp> http;
    platform::MemoryPrefs prefs;
    platform::SystemClock clock;
    std::filesystem::path dataDir;
    std::unique_ptr<platform::DiskFiles> files;
    platform::SodiumSecretBox secrets;
    platform::Services services;
    std::unique_ptr<engine::Scene> scene;
    // Owned by the scene and set again by each NewScene.
    Vantor::ErrorPanel* panel = nullptr;
    Vantor::UserManager* users = nullptr;
    Vantor::BLOCKCHAIN* client = nullptr;
};
