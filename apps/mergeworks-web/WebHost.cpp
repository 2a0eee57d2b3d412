#include "WebHost.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "WebFont.hpp"
#include "WebHttp.hpp"
#include "WebPictures.hpp"
#include "WebStorage.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "platform/Localisation.hpp"
#include "platform/SoftMixer.hpp"
#include "platform/SystemClock.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/SceneCatalog.hpp"
#include "scenes/StateDump.hpp"

namespace web {

namespace {

constexpr double kLongestFrame = 0.25;  // a stall (tab in the background) is not played out
constexpr const char* kAssetsDir = "/assets";  // packed with the page
constexpr std::size_t kLogKept = 50;

}  // namespace

WebHost::WebHost(int width, int height, std::uint64_t seed, std::string device, bool skipTutorial) {
    _log.AddSink([this](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Info) return;
        std::string line = std::string(engine::LogLevelName(e.level)) + ": " + e.text;
        std::fprintf(stderr, "%s\n", line.c_str());
        _recentLog.push_back(line);
        if (_recentLog.size() > kLogKept) _recentLog.erase(_recentLog.begin());
    });
    _clock = std::make_unique<platform::SystemClock>();
    _files = std::make_unique<WebFiles>(_log);
    _prefs = std::make_unique<WebPrefs>(_log);
    _http = std::make_unique<WebHttp>();
    _pictures = std::make_unique<WebPictures>();
    _audio = std::make_unique<platform::SoftMixer>(_log);
    _localisation = std::make_unique<platform::Localisation>(std::string(kAssetsDir) + "/localisation", _log);
    _localisation->SetLanguage("en");
    _font = std::make_unique<WebFont>();
    _canvas = std::make_unique<render::SoftwareCanvas>(width, height, _font.get());
    _viewport = render::Viewport::Fit(_canvas->Width(), _canvas->Height());
    _display = device == "tablet" ? platform::Display::Tablet() : platform::Display::Phone();
    _services.log = &_log;
    _services.prefs = _prefs.get();
    _services.files = _files.get();
    _services.clock = _clock.get();
    _services.audio = _audio.get();
    _services.http = _http.get();
    _services.pictures = _pictures.get();
    _services.localisation = _localisation.get();
    _services.display = &_display;
    _services.assetsDir = kAssetsDir;
    _services.tutorialForNewPlayers = !skipTutorial;
    _game = std::make_unique<engine::Game>(_services, scenes::SceneNames(), scenes::BuildScene, seed);
    _game->Start(scenes::kFirstScene);
}

WebHost::~WebHost() {
    if (!_quit) Quit();
    _game.reset();
}

engine::Scene* WebHost::Scene() const { return _game ? _game->CurrentScene() : nullptr; }

void WebHost::Resize(int width, int height) {
    if (width == _canvas->Width() && height == _canvas->Height()) return;
    _canvas->Resize(width, height);
    _viewport = render::Viewport::Fit(_canvas->Width(), _canvas->Height());
    _renderer.Invalidate();
}

const std::vector<int>& WebHost::Frame(double seconds) {
    double dt = std::clamp(seconds, 0.0, kLongestFrame);
    _damage.clear();
    if (!_paused && !_quit) {
        if (!_audioPulled) _audio->Skip(dt);  // no device yet (no touch so far): clips still end
        _http->Poll();
        _pictures->Poll();
        _game->Tick(dt);
        _realtime += dt;
    }
    _log.Take();
    if (engine::Scene* scene = Scene()) {
        for (const render::IntRect& r : _renderer.Render(scene->Root(), *_canvas, _viewport)) {
            _damage.insert(_damage.end(), {r.x, r.y, r.w, r.h});
        }
    }
    return _damage;
}

void WebHost::Pointer(int id, int kind, float x, float y) {
    engine::Scene* scene = Scene();
    if (!scene || _paused) return;
    engine::Vec2 p = _viewport.ToCanvas(x, y);
    if (kind == 0) scene->Events().PointerDown(id, p);
    if (kind == 1) scene->Events().PointerMove(id, p);
    if (kind == 2) scene->Events().PointerUp(id, p);
}

void WebHost::Key(bool back) {
    if (engine::Scene* scene = Scene(); scene && !_paused) scene->Events().KeyDown(back ? engine::Key::Back : engine::Key::Any);
}

void WebHost::Pause(bool paused) {
    if (paused == _paused || _quit) return;
    _paused = paused;
    _game->Pause(paused);
    if (paused) _prefs->Save();  // the store is written when the page goes to the background
}

void WebHost::Quit() {
    if (_quit) return;
    _quit = true;
    _game->Quit();
    _prefs->Save();
}

void WebHost::Mix(float* out, int frames, int rate) {
    _audioPulled = true;
    if (_audio->OutputRate() != rate) _audio->SetOutputRate(rate);
    _audio->Mix(out, frames);
}

void WebHost::Dev(const nlohmann::json& command) {
    engine::Scene* scene = Scene();
    if (!scene) throw scenes::DevError("no scene is running");
    const std::string action = command.value("action", "");
    for (const auto& dev : scenes::GameDevActions()) {
        if (dev.name == action) {
            dev.run(*scene, command);
            return;
        }
    }
    throw scenes::DevError("unknown dev action \"" + action + "\"");
}

nlohmann::json WebHost::State() {
    nlohmann::json out;
    out["realtime"] = _realtime;
    out["paused"] = _paused;
    out["canvas"] = {{"width", _canvas->Width()}, {"height", _canvas->Height()}};
    out["log"] = _recentLog;
    engine::Scene* scene = Scene();
    if (!scene) return out;
    scenes::DumpSceneState(*scene, _prefs.get(), out);
    // Where each board cell is on the canvas, in canvas pixels, for tests that touch it.
    nlohmann::json centres = nlohmann::json::array();
    for (int i = 0;; ++i) {
        auto path = scenes::CellNodePath(*scene, i);
        if (!path) break;
        const engine::Node* node = scene->Find(*path);
        if (!node) break;
        engine::Vec2 p = _viewport.ToPixel(node->WorldRect().Center());
        centres.push_back({{"index", i}, {"x", p.x}, {"y", p.y}});
    }
    out["cellCentres"] = std::move(centres);
    return out;
}

}  // namespace web
