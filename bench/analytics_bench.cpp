#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/GameAnalytics.hpp"
#include "analytics/outbox/OutboxPipeline.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Analytics.hpp"
#include "platform/Display.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/SettableClock.hpp"
#include "platform/SqliteEventOutbox.hpp"
#include "platform/http/ScriptedHttp.hpp"
#include "scenes/GameScene.hpp"

namespace {

constexpr double kFrame = 1.0 / 40;
namespace fs = std::filesystem;

// The game scene on a phone, its events recorded as the hosts do, and with `pipeline` also sent
// through a SQLite outbox in a temporary folder to a collector that acknowledges at once.
struct PipelineBench {
    fs::path dir = fs::temp_directory_path() / ("mw-analytics-bench-" + std::to_string(::getpid()));
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::Display display = platform::Display::Phone();
    platform::SettableClock clock;
    platform::RecordingAnalytics recording;
    platform::ScriptedHttp http;
    std::unique_ptr<GameAnalytics::OutboxPipeline> pipeline;
    platform::Services services;
    std::unique_ptr<engine::Scene> scene;

    explicit PipelineBench(bool withPipeline) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (withPipeline) {
            pipeline = std::make_unique<GameAnalytics::OutboxPipeline>(
                std::make_unique<platform::SqliteEventOutbox>((dir / "outbox.sqlite").string(), log), &http,
                "http://collector.bench/analytics/events", log);
            recording.Forward(&pipeline->Sink());
            http.SetResponder([](const platform::HttpRequest& request) {
                const nlohmann::json body = nlohmann::json::parse(request.body);
                nlohmann::json ids = nlohmann::json::array();
                for (const auto& e : body["events"]) ids.push_back(e["id"]);
                return platform::ScriptedHttp::Answer(200, nlohmann::json{{"acknowledged", ids}}.dump());
            });
        }
        services.clock = &clock;
        services.log = &log;
        services.prefs = &prefs;
        services.audio = &audio;
        services.display = &display;
        services.analytics = &recording;
        services.analyticsPipeline = pipeline.get();
        scene = std::make_unique<engine::Scene>("Main", 1, services, 1);
        scenes::BuildGameScene(*scene);
        scene->Tick(kFrame);
    }
    ~PipelineBench() {
        scene.reset();
        pipeline.reset();
        fs::remove_all(dir);
    }
    void Frame() {
        clock.AdvanceSeconds(kFrame);
        scene->Tick(kFrame);
        http.Poll();
        audio.Advance(kFrame);
        recording.Take();
        log.Take();
        audio.Take();
    }
};

// A frame of the game as it plays, without and with the pipeline (the pipeline's share is the
// difference: its per-frame tick, plus the sends its rounds make).
void GameFrame(benchmark::State& state) {
    PipelineBench b(state.range(0) != 0);
    for (int i = 0; i < 400; ++i) b.Frame();  // past the start's delayed calls
    for (auto _ : state) b.Frame();
    state.SetLabel(state.range(0) ? "with the pipeline" : "without");
}
BENCHMARK(GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame in which the game reports an event (one committed SQLite transaction in the outbox):
// the worst frame the pipeline adds to.
void FrameWithOneEvent(benchmark::State& state) {
    PipelineBench b(state.range(0) != 0);
    for (int i = 0; i < 400; ++i) b.Frame();
    for (auto _ : state) {
        GameAnalytics::TrackAdEvent(*b.scene, "video_ads_watch", "rewarded", "level_up", "watched");
        b.Frame();
    }
    state.SetLabel(state.range(0) ? "with the pipeline" : "without");
}
BENCHMARK(FrameWithOneEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
