#include "WebHost.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "WebClipboard.hpp"
#include "WebFont.hpp"
#include "WebHttp.hpp"
#include "WebOutbox.hpp"
#include "WebPictures.hpp"
#include "WebStorage.hpp"
#include "analytics/outbox/OutboxPipeline.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "nft/DataSerializer.hpp"
#include "nft/UserManager.hpp"
#include "platform/Analytics.hpp"
#include "platform/MemorySecretBox.hpp"
#include "platform/Reachability.hpp"
#include "platform/nrbf/UserData.hpp"
#include "platform/ServicesBuilder.hpp"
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
constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;
constexpr float kTallestCanvas = 1728;  // 9:21.6, past the tallest phones

}  // namespace

WebHost::WebHost(int width, int height, WebOptions options) {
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
    // A page has no safe place for a key (its storage is open to any script of the origin, and
    // a page on a plain-http address has no crypto.subtle): the NFT account's two secrets stay
    // in this tab's memory and the store keeps handles only.
    _secrets = std::make_unique<platform::MemorySecretBox>(&_log);
    _reachability = std::make_unique<platform::SwitchableReachability>(options.online);
    _pictures = std::make_unique<WebPictures>();
    _clipboard = std::make_unique<WebClipboard>();
    _audio = std::make_unique<platform::SoftMixer>(_log);
    _font = std::make_unique<WebFont>();
    _canvas = std::make_unique<render::SoftwareCanvas>(width, height, _font.get());
    // The simulated videos play in real time on their own screen, as on the desktop.
    _shared = std::make_unique<platform::ServicesBuilder>(
        _log, platform::HostChoices{.assetsDir = kAssetsDir,
                                    .device = options.device,
                                    .simulateAds = options.simulateAds,
                                    .realTimeAds = true,
                                    .tutorialForNewPlayers = !options.skipTutorial,
                                    .configDocument = {},
                                    .configSource = {}});
    // The analytics wait in the browser's storage and go to the collector the page names.
    if (options.analyticsUrl.empty()) _log.Info("analytics: no collector; events wait in the outbox");
    _analytics = std::make_unique<GameAnalytics::OutboxPipeline>(std::make_unique<WebOutbox>(_log), _http.get(),
                                                                 options.analyticsUrl, _log);
    _services = _shared->Build({.prefs = _prefs.get(),
                                .files = _files.get(),
                                .clock = _clock.get(),
                                .audio = _audio.get(),
                                .http = _http.get(),
                                .secrets = _secrets.get(),
                                .reachability = _reachability.get(),
                                .pictures = _pictures.get(),
                                .clipboard = _clipboard.get(),
                                .urls = &_urls,
                                .analytics = _analytics.get(),
                                .serviceUrl = options.serviceUrl,
                                .configUrl = options.configUrl});
    FitCanvas();  // the first scene is built on the canvas of the page's shape
    if (options.configUrl.empty()) _log.Warning("config: no configuration address; no configuration is downloaded");
    SignOutEarlierVisit();
    _game = std::make_unique<engine::Game>(_services, scenes::SceneNames(), scenes::BuildScene, options.seed);
    _game->Start(scenes::kFirstScene);
}

WebHost::~WebHost() {
    if (!_quit) Quit();
    _game.reset();
    _analytics.reset();
}

// An account made on an earlier visit kept its secrets in that tab only: it cannot mint, merge
// or sell any more. Its record is set aside (the wallet's address stays readable there) so the
// Wallet button offers a new sign-in instead of a board that fails every request.
void WebHost::SignOutEarlierVisit() {
    const std::string path = Vantor::DataSerializer::PathOf(Vantor::UserManager::kUserFile);
    std::optional<std::string> bytes = _files->Read(path);
    if (!bytes) return;
    auto record = platform::nrbf::UserData::Read(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!record || !platform::MemorySecretBox::IsHandle(record->user_token)) return;
    const std::string aside = path + ".earlier-visit";
    if (!_files->WriteAtomic(aside, *bytes) || !_files->Delete(path)) {
        _log.Error("NFT account: the account of an earlier visit could not be set aside");
        return;
    }
    _log.Warning("NFT account: the wallet " + record->address +
                 " of an earlier visit kept its secrets in that tab only and is signed out (kept as " + aside +
                 "); the Wallet button signs in again");
}

// The game is laid out on 720 x 1280 (9:16). A taller phone gets a taller canvas, up to the
// tallest, so the top bar reaches the screen's top edge, the buttons under it its corners, and
// the board sits in the space between; a wider screen (a tablet) keeps bars on the sides, as
// does one taller than the tallest above and below.
void WebHost::FitCanvas() {
    const float w = static_cast<float>(_canvas->Width()), h = static_cast<float>(_canvas->Height());
    const float height = std::clamp(kReferenceWidth * h / w, kReferenceHeight, kTallestCanvas);
    if (_game) {
        _game->SetCanvasSize(kReferenceWidth, height);
    } else {  // the first scene is built on it
        _services.canvasWidth = kReferenceWidth;
        _services.canvasHeight = height;
    }
    _viewport = render::Viewport::Fit(_canvas->Width(), _canvas->Height(), kReferenceWidth, height);
}

engine::Scene* WebHost::Scene() const { return _game ? _game->CurrentScene() : nullptr; }

void WebHost::Resize(int width, int height) {
    if (width == _canvas->Width() && height == _canvas->Height()) return;
    _canvas->Resize(width, height);
    FitCanvas();
    _renderer.Invalidate();
}

const std::vector<int>& WebHost::Frame(double seconds) {
    double dt = std::clamp(seconds, 0.0, kLongestFrame);
    _damage.clear();
    if (!_paused && !_quit) {
        if (!_audioPulled) _audio->Skip(dt);  // no device yet (no touch so far): clips still end
        _http->Poll();
        _pictures->Poll();
        _clipboard->Poll();
        _game->Tick(dt);
        if (_game->QuitRequested()) Quit();  // the quit panel: saved and ended, as when the page goes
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

void WebHost::Online(bool online) { _reachability->Set(online); }

nlohmann::json WebHost::Node(const std::string& path) {
    engine::Scene* scene = Scene();
    const engine::Node* node = scene ? scene->Find(path) : nullptr;
    if (!node || node->IsBeingDestroyed()) return nullptr;
    nlohmann::json out = scenes::DumpNodeVisuals(*node)[node->Path()];
    engine::Vec2 p = _viewport.ToPixel(node->WorldRect().Center());
    out["centre"] = {{"x", p.x}, {"y", p.y}};
    return out;
}

nlohmann::json WebHost::State() {
    nlohmann::json out;
    out["realtime"] = _realtime;
    out["paused"] = _paused;
    out["online"] = _reachability->IsReachable();
    out["serviceUrl"] = _services.serviceUrl.empty() ? nlohmann::json() : nlohmann::json(_services.serviceUrl);
    // Its pixels, and the size of the canvas the game is laid out on (720 x 1280 or larger).
    out["canvas"] = {{"width", _canvas->Width()}, {"height", _canvas->Height()},
                     {"layoutWidth", _viewport.refWidth}, {"layoutHeight", _viewport.refHeight}};
    out["log"] = _recentLog;
    engine::Scene* scene = Scene();
    if (!scene) return out;
    scenes::DumpSceneState(*scene, _prefs.get(), out);
    out["analytics"] = scenes::DumpAnalytics(_shared->Analytics());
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
