#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/DateTime.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/Display.hpp"
#include "platform/Localisation.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"
#include "platform/SettableClock.hpp"
#include "render/DamageRenderer.hpp"
#include "render/NodeRenderer.hpp"
#include "render/ProceduralArt.hpp"
#include "render/SoftwareCanvas.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/SceneCatalog.hpp"

namespace {

constexpr int kWidth = 450, kHeight = 800;  // the desktop window's default size
constexpr double kFrame = 1.0 / 40;

std::filesystem::path AssetsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The game's outside world in memory, as the desktop host wires it minus the window.
struct World {
    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::SettableClock clock;
    platform::Display display = platform::Display::Phone();
    std::filesystem::path dataDir;
    std::unique_ptr<platform::DiskFiles> files;
    std::unique_ptr<platform::Localisation> localisation;
    platform::Services services;
    std::unique_ptr<engine::Game> game;

    World() {
        dataDir = std::filesystem::temp_directory_path() / "mergeworks-render-bench";
        std::filesystem::create_directories(dataDir);
        files = std::make_unique<platform::DiskFiles>(dataDir, log);
        localisation = std::make_unique<platform::Localisation>(AssetsDir() / "localisation", log);
        clock.Set(platform::DateTime::FromUnixSeconds(1.7e9));
        services.log = &log;
        services.prefs = &prefs;
        services.audio = &audio;
        services.clock = &clock;
        services.files = files.get();
        services.localisation = localisation.get();
        services.display = &display;
        game = std::make_unique<engine::Game>(services, scenes::SceneNames(), scenes::BuildScene, 1);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            clock.AdvanceSeconds(kFrame);
            audio.Advance(kFrame);
            game->Tick(kFrame);
            log.Take();
        }
    }
};

// The game scene with every cell holding a minion (sixteen different levels, so nothing merges),
// played for a moment so that the art is warm, as in play.
void FillBoard(World& w) {
    w.game->Start(scenes::kFirstScene);
    w.Seconds(3);
    engine::Scene& scene = *w.game->CurrentScene();
    for (const auto& action : scenes::GameDevActions()) {
        if (action.name != "spawn") continue;
        for (int cell = 0; scenes::CellNodePath(scene, cell); ++cell)
            action.run(scene, {{"level", cell * 13}, {"cell", cell}});
    }
    w.Seconds(1.5);
}

void GivePictures(engine::Node& node, int& given);

// Redraws a full board whole, over and over, at the benchmark's size; `pictures` gives every
// minion a downloaded picture first.
void RedrawFullBoard(benchmark::State& state, bool pictures) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    World w;
    FillBoard(w);
    int given = 0;
    if (pictures) GivePictures(w.game->CurrentScene()->Root(), given);
    render::ProceduralArt art;
    render::NodeRenderer renderer(art);
    render::SoftwareCanvas canvas(width, height);
    auto viewport = render::Viewport::Fit(width, height);
    render::NodeRenderer::Stats stats;
    for (int i = 0; i < 5; ++i) stats = renderer.Render(w.game->CurrentScene()->Root(), canvas, viewport);
    for (auto _ : state) {
        stats = renderer.Render(w.game->CurrentScene()->Root(), canvas, viewport);
        benchmark::DoNotOptimize(canvas.Pixels().pixels.data());
    }
    state.counters["images"] = stats.images;
    if (pictures) {
        state.counters["pictures"] = given;
        state.counters["cached"] = static_cast<double>(art.CacheSize());
    } else {
        state.counters["texts"] = stats.texts;
    }
}

// One whole redraw of a full board at the window's default size (450 x 800) or at a phone's
// 1080 x 1920: what every frame cost before only the changes were drawn.
void DrawFullBoardFrame(benchmark::State& state) { RedrawFullBoard(state, false); }
BENCHMARK(DrawFullBoardFrame)->Args({kWidth, kHeight})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Every minion on the full board showing a downloaded 512 x 512 picture instead (as the NFT
// board's tokens do): the pictures are scaled once for their size, so a whole redraw costs what
// the painted sprites cost; `cached` counts the bitmaps the art keeps.
void GivePictures(engine::Node& node, int& given) {
    if (node.image && node.image->sprite.rfind("minion_", 0) == 0) {
        auto picture = std::make_shared<engine::Picture>();
        picture->source = "bench/" + std::to_string(given++);
        picture->width = picture->height = 512;
        picture->rgba.resize(512u * 512 * 4);
        for (std::size_t i = 0; i < picture->rgba.size(); ++i)
            picture->rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7 + given * 31) & 0xFF);
        node.image->picture = std::move(picture);
    }
    for (const auto& child : node.Children()) GivePictures(*child, given);
}

void DrawFullBoardFrameWithPictures(benchmark::State& state) { RedrawFullBoard(state, true); }
BENCHMARK(DrawFullBoardFrameWithPictures)->Args({kWidth, kHeight})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Idle play with a full board, frame after frame as the hosts run it: the game's step of 1/40 s
// and the picture, repainting only what changed. "core_%" is the share of one core that 40
// such frames a second take; "repainted_%" the share of the canvas drawn again per frame;
// "overlaid_%" the share of the repainted rectangles drawn over the kept picture of the
// settled layers rather than by replaying every layer.
void IdlePlayFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    World w;
    FillBoard(w);
    render::ProceduralArt art;
    render::DamageRenderer renderer(art);
    render::SoftwareCanvas canvas(width, height);
    auto viewport = render::Viewport::Fit(width, height);
    for (int i = 0; i < 40; ++i) {
        w.Seconds(kFrame);
        renderer.Render(w.game->CurrentScene()->Root(), canvas, viewport);
    }
    double repainted = 0, rects = 0, overlaid = 0;
    for (auto _ : state) {
        w.Seconds(kFrame);
        const auto& damage = renderer.Render(w.game->CurrentScene()->Root(), canvas, viewport);
        for (const auto& r : damage) repainted += static_cast<double>(r.Area());
        rects += static_cast<double>(damage.size());
        overlaid += renderer.LastOverlaid();
        benchmark::DoNotOptimize(canvas.Pixels().pixels.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["core_%"] = benchmark::Counter(frames / (40 * 100), benchmark::Counter::kIsRate |
                                                                        benchmark::Counter::kInvert);
    state.counters["repainted_%"] = 100 * repainted / (frames * width * height);
    state.counters["overlaid_%"] = rects > 0 ? 100 * overlaid / rects : 0;
}
BENCHMARK(IdlePlayFrame)->Args({kWidth, kHeight})->Args({1080, 1920})->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// Builds a game on `index`, runs one frame and draws it cold (every sprite and text painted for
// the first time). The window itself is not part of it.
void FirstDrawnFrame(benchmark::State& state, int index) {
    for (auto _ : state) {
        World w;
        w.game->Start(index);
        w.Seconds(kFrame);
        render::ProceduralArt art;
        render::NodeRenderer renderer(art);
        render::SoftwareCanvas canvas(kWidth, kHeight);
        renderer.Render(w.game->CurrentScene()->Root(), canvas, render::Viewport::Fit(kWidth, kHeight));
        benchmark::DoNotOptimize(canvas.Pixels().pixels.data());
    }
}

// From nothing to the first drawn frame of the splash.
void StartupToFirstFrame(benchmark::State& state) { FirstDrawnFrame(state, scenes::kFirstScene); }
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// The game scene built and drawn cold: what the first frame after the splash costs.
void GameSceneFirstFrame(benchmark::State& state) { FirstDrawnFrame(state, scenes::kGameScene); }
BENCHMARK(GameSceneFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
