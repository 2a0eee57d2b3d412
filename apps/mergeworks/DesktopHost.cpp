/*
 * Plays the game in an SDL window, from start-up to the last save. The constructor builds the
 * stores, window, audio, network and analytics first, because the services handed to the game
 * point at them; the destructor takes them down with the users going first. Run then repeats one
 * frame: events, script, HTTP poll, game tick, drawing, presenting and a wait for the next
 * deadline. Window input is mapped through the viewport to the current scene, and the canvas goes
 * back to the window as damage rectangles that stay listed until copied. The loop ends through
 * Quit, which saves the store.
 */
#include "DesktopHost.hpp"

#include "LocalService.hpp"
#include "platform/Http.hpp"
#include "platform/Reachability.hpp"
#include "platform/secrets/SodiumSecretBox.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PngFile.hpp"
#include "SdlAudio.hpp"
#include "SdlFont.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "platform/Analytics.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/ServicesBuilder.hpp"
#include "platform/SqlitePrefs.hpp"
#include "platform/SystemClock.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/SceneCatalog.hpp"
#include "scenes/StateDump.hpp"

namespace desktop {

namespace {

constexpr int kMousePointer = 0;
constexpr double kLongestFrame = 0.25;  // a stall (window dragged, debugger) is not played out
constexpr const char* kPrefsFile = "prefs.sqlite";

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options) : _options(std::move(options)) {
    _log.AddSink([](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Info) std::fprintf(stderr, "%s: %s\n", engine::LogLevelName(e.level), e.text.c_str());
    });
    _art.SetLog(&_log);  // a sprite name without a picture is reported once
    // The folder has to exist before the file store and the SQLite prefs below open inside it. A
    // failure here throws and ends the start-up.
    std::filesystem::create_directories(_options.dataDir);
    _clock = std::make_unique<platform::SystemClock>();
    _files = std::make_unique<platform::DiskFiles>(_options.dataDir, _log);
    _prefs = std::make_unique<platform::SqlitePrefs>(_options.dataDir + "/" + kPrefsFile, _log);
    // Also creates the canvas and sets the viewport, whose reference size the game is given at the
    // end of this constructor.
    OpenWindow();
    _audio = std::make_unique<SdlAudio>(_log);
    // The simulated videos play in real time on their own screen: the player skips, taps the
    // link or lets the countdown end.
    _shared = std::make_unique<platform::ServicesBuilder>(
        _log, platform::HostChoices{.assetsDir = _options.assetsDir,
                                    .device = _options.device,
                                    .simulateAds = _options.simulateAds,
                                    .realTimeAds = true,
                                    .tutorialForNewPlayers = !_options.skipTutorial,
                                    .configDocument = _options.configDocument,
                                    .configSource = _options.configFile});
    // The NFT layer: this machine's own service unless another one is named. Its store sits in
    // the data folder, so accounts, tokens and orders survive restarts.
    _network = std::make_unique<local::NetworkServices>(
        local::NetworkServices::Make(platform::SodiumSecretBox::DefaultKeyFolder(), _log));
    std::string serviceUrl = _options.serviceUrl;
    // A named service keeps _localService null. If the local one does not start, serviceUrl stays
    // empty and is passed on like that.
    if (serviceUrl.empty()) {
        _localService = local::LocalService::Start({_options.assetsDir, _options.dataDir + "/orlo-service.sqlite"}, _log);
        if (_localService) serviceUrl = _localService->Url();
    }
    // The analytics go to the local service's collector unless another address is named.
    _analytics = local::MakeAnalyticsPipeline(_options.dataDir, _network->http.get(),
                                              local::AnalyticsCollectorUrl(_options.analyticsUrl, _localService.get()),
                                              _log);
    // The configuration comes from the local service's document unless another address is named.
    _services = _shared->Build({.prefs = _prefs.get(),
                                .files = _files.get(),
                                .clock = _clock.get(),
                                .audio = _audio.get(),
                                .http = _network->http.get(),
                                .secrets = _network->secrets.get(),
                                .reachability = _network->reachability.get(),
                                .pictures = &_pictures,
                                .clipboard = &_clipboard,
                                .urls = &_urls,
                                .analytics = _analytics.get(),
                                .serviceUrl = serviceUrl,
                                .configUrl = local::ConfigDownloadUrl(_options.configUrl, _localService.get(),
                                                                      _options.assetsDir, _log)});
    // Comes last: _services must already be filled in, and the pointers in it belong to members
    // that have to outlive the game.
    _game = std::make_unique<engine::Game>(_services, scenes::SceneNames(), scenes::BuildScene, _options.seed);
    // A window wider than the portrait shape (a tablet's 3:4) gets a wider screen, not bars.
    _game->SetCanvasSize(_viewport.refWidth, _viewport.refHeight);
}

// The order matters. The game goes first because it uses the services; the analytics go before the
// network whose HTTP client they send on; the canvas goes before the font it points to. The audio
// device and the window must be closed before SDL_Quit shuts down the library under them.
DesktopHost::~DesktopHost() {
    _game.reset();
    _analytics.reset();
    _network.reset();
    _localService.reset();
    _audio.reset();
    _canvas.reset();
    _font.reset();
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

void DesktopHost::OpenWindow() {
    // Touches arrive as touches, not also as a synthesised mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction as well: a mouse press must not arrive a second time as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The picture is made in memory: a plain window framebuffer, no GPU renderer behind it
    // (setting one up costs tens of milliseconds of start-up).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    _window = SDL_CreateWindow("Mergeworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, SDL_WINDOW_RESIZABLE);
    if (!_window) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, 180, 320);
    _font = std::make_unique<SdlFont>(_log);
    // The window manager may grant another size than the one asked for, so the canvas and viewport
    // follow the window's real size.
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    _canvas = std::make_unique<render::SoftwareCanvas>(w, h, _font.get());
    _viewport = render::Viewport::Widening(w, h);
}

// Null while there is no game or no current scene; callers check for this before they use the
// result.
engine::Scene* DesktopHost::Scene() const { return _game ? _game->CurrentScene() : nullptr; }

// Drives the game until _quit is set and returns _status: 0 normally, 1 when the screenshot could
// not be written, 2 when a script command failed. Time comes from the steady clock, so a change of
// the system's date does not disturb it.
int DesktopHost::Run() {
    using Clock = std::chrono::steady_clock;
    const auto started = _options.launched;
    _game->Start(scenes::kFirstScene);
    bool firstFrame = true;
    auto last = Clock::now();
    auto deadline = last;
    // The script calls back into the host through these, within Advance, so a quit command has
    // already run Quit by the time Advance returns.
    DevScript::Handlers handlers{[this](const nlohmann::json& c) { RunDev(c); }, [this] { WriteState(); },
                                 [this] { Quit(); }};
    while (!_quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // A close event has already saved and quit the game, so it must not be ticked or drawn
        // again.
        if (_quit) break;

        auto now = Clock::now();
        // After a 3 s stall the game moves on by 0.25 s; a usual 25 ms frame passes unchanged.
        double dt = std::min(Seconds(now - last), kLongestFrame);
        last = now;
        // While minimised, the script, HTTP polling, game and play time all stand still, but the
        // loop goes on handling events so that the restore event can end the pause.
        if (!_paused) {
            _audio->AdvanceSilently(dt);
            // The script runs before the tick, so what a command changes is already in place for
            // this frame's Tick.
            if (_options.script) {
                try {
                    _options.script->Advance(dt, handlers);
                } catch (const DevScriptError& err) {
                    std::fprintf(stderr, "mergeworks: %s\n", err.what());
                    // The same exit status main gives for a script that cannot be parsed.
                    _status = 2;
                    Quit();
                    break;
                }
            }
            if (_quit) break;
            if (_services.http) _services.http->Poll();
            _game->Tick(dt);
            // Adds up the shortened frame times outside pauses, so the screenshot's delay counts
            // seconds of play rather than time on the wall.
            _realtime += dt;
            if (_game->QuitRequested()) {
                Quit();
                break;
            }
        }
        // Either the services or the game can ask for the screen to stay on. SDL is called only
        // when the combined answer changes, not on every frame.
        bool awake = _shared->GetDisplay().keepScreenAwake || _game->keepScreenAwake;
        if (awake != _screenSaverOff) {
            _screenSaverOff = awake;
            awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
        _log.Take();  // the sinks have shown what matters; nothing piles up
        Draw();
        Present();
        // Measured after Present, so the figure covers everything from the program's launch
        // through the first pass of drawing and copying to the window.
        if (firstFrame) {
            firstFrame = false;
            _firstFrameMs = Seconds(Clock::now() - started) * 1000;
        }
        // Checked after Draw, so the canvas already holds this frame when it is written.
        if (!_options.screenshot.empty() && _realtime >= _options.after) {
            if (!WriteScreenshot()) _status = 1;
            Quit();
            break;
        }

        // A target of zero or less means the default of 40, which gives frames of 25 ms.
        int fps = _game->targetFrameRate > 0 ? _game->targetFrameRate : 40;
        auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // The deadline grows by whole frames instead of being counted from the wake-up, so the
        // part of a millisecond that SDL_Delay cannot wait for does not add up to drift.
        deadline += frame;
        now = Clock::now();
        // With 25 ms frames, being 10 ms late keeps the deadline and the next frame is shortened
        // to make up for it; being 30 ms late starts afresh from now.
        if (deadline < now - frame) deadline = now;  // fell behind: do not race to catch up
        if (deadline > now) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()));
    }
    return _status;
}

// Runs its steps once, however many callers ask: the close button, the script, the game and the
// screenshot all end here. The game quits before the save so that anything it puts into the prefs
// on its way out is stored too. The game object itself lives on until the destructor, so
// WriteState can still read its scene.
void DesktopHost::Quit() {
    if (_quit) return;
    _quit = true;
    _game->Quit();
    _prefs->Save();
    _prefs->Checkpoint();  // the store file alone then holds the game
    if (!_options.stateFile.empty()) WriteState();
}

void DesktopHost::HandleEvent(const SDL_Event& e) {
    engine::Scene* scene = Scene();
    switch (e.type) {
        case SDL_QUIT: Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Canvas, viewport and game size must change together, or touches and drawing
                // would use different scales. Invalidate then drops what the renderer remembers of
                // the old picture.
                _canvas->Resize(e.window.data1, e.window.data2);
                _viewport = render::Viewport::Widening(e.window.data1, e.window.data2);
                _game->SetCanvasSize(_viewport.refWidth, _viewport.refHeight);
                _renderer.Invalidate();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // One rectangle over the whole canvas takes in whatever was already pending, so
                // the list is replaced rather than extended.
                _damage.assign(1, {0, 0, _canvas->Width(), _canvas->Height()});  // shown again whole
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_paused) {
                _paused = true;
                _game->Pause(true);
                _prefs->Save();  // the store is written when the app goes to the background
                _prefs->Checkpoint();  // the store file alone then holds the game
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && _paused) {
                _paused = false;
                _game->Pause(false);
            }
            break;
        case SDL_KEYDOWN:
            // A held key counts as one press.
            if (!scene || e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                scene->Events().KeyDown(engine::Key::Back);
            else
                scene->Events().KeyDown(engine::Key::Any);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The touch check backs up the hint set in OpenWindow: a finger must not also act as
            // the mouse.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = true;
                Pointer(kMousePointer, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves without the button held are not sent, since the mouse stands in for a finger,
            // which has no hovering.
            if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                Pointer(kMousePointer, 1, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = false;
                Pointer(kMousePointer, 2, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: 0.5 in a window 450 wide
            // becomes 225.
            float x = e.tfinger.x * static_cast<float>(_canvas->Width());
            float y = e.tfinger.y * static_cast<float>(_canvas->Height());
            if (e.type == SDL_FINGERDOWN) {
                // The lowest free pointer id above the mouse's.
                auto used = [this](int candidate) {
                    for (const auto& entry : _fingers)
                        if (entry.second == candidate) return true;
                    return false;
                };
                // With fingers 1 and 2 down, lifting the first frees id 1 and the next touch takes
                // it again, so ids stay small however large SDL's own finger ids are.
                int id = 1;
                while (used(id)) ++id;
                _fingers[e.tfinger.fingerId] = id;
                Pointer(id, 0, x, y);
            } else if (auto it = _fingers.find(e.tfinger.fingerId); it != _fingers.end()) {
                // A move or release of a finger whose press was not recorded is ignored. The entry
                // is erased only after the release has been sent, because it holds the id.
                Pointer(it->second, e.type == SDL_FINGERUP ? 2 : 1, x, y);
                if (e.type == SDL_FINGERUP) _fingers.erase(it);
            }
            break;
        }
        default: break;
    }
}

// Mouse and touches share this path: it turns window positions into canvas coordinates, the space
// the scene's events work in.
void DesktopHost::Pointer(int id, int kind, float windowX, float windowY) {
    engine::Scene* scene = Scene();
    if (!scene) return;
    engine::Vec2 p = _viewport.ToCanvas(windowX, windowY);
    if (kind == 0) scene->Events().PointerDown(id, p);
    if (kind == 1) scene->Events().PointerMove(id, p);
    if (kind == 2) scene->Events().PointerUp(id, p);
}

void DesktopHost::Draw() {
    if (engine::Scene* scene = Scene()) {
        const auto& changed = _renderer.Render(scene->Root(), *_canvas, _viewport);
        // Added to the list instead of replacing it, because Present may have returned early and
        // left older rectangles waiting.
        _damage.insert(_damage.end(), changed.begin(), changed.end());
    }
}

// Copies the changed rectangles to the window; an unchanged picture costs nothing.
void DesktopHost::Present() {
    if (_damage.empty()) return;
    // Fetched anew each time, as SDL's window surface becomes invalid when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) return;
    const render::Bitmap& pixels = _canvas->Pixels();
    if (surface->w != pixels.width || surface->h != pixels.height) return;  // a resize is on its way
    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    for (const render::IntRect& r : _damage) {
        // Rectangles listed before a resize may reach past the new edges, and copying them
        // unclipped would run outside both buffers.
        render::IntRect c = r.Intersect({0, 0, pixels.width, pixels.height});
        if (c.Empty()) continue;
        // Converts from the canvas's four-byte RGBA to whatever format the window has. The target
        // offset uses the surface's own pitch, which may include padding: with a pitch of 1800 and
        // 4 bytes a pixel, x 10 and y 2 start at 2 * 1800 + 10 * 4 = 3640.
        SDL_ConvertPixels(c.w, c.h, SDL_PIXELFORMAT_RGBA32, pixels.Row(c.y) + c.x, pixels.width * 4,
                          surface->format->format,
                          static_cast<Uint8*>(surface->pixels) + c.y * surface->pitch + c.x * bytes, surface->pitch);
        rects.push_back({c.x, c.y, c.w, c.h});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Cleared only once the pixels are copied; the early returns above keep the list for a later
    // frame.
    _damage.clear();
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
}

// Carries out one developer command from the script. The time scale is set here directly; other
// names are looked up in the shared action table. Problems are reported by throwing, which ends
// the run through the script's error path.
void DesktopHost::RunDev(const nlohmann::json& command) {
    engine::Scene* scene = Scene();
    if (!scene) throw DevScriptError("no scene is running");
    const std::string action = command["action"].get<std::string>();
    if (action == "timescale") {
        double value = scenes::RequireNumber(command, "value");
        if (value < 0) throw scenes::DevError("timescale cannot be negative");
        scene->GetTime().timeScale = static_cast<float>(value);
        return;
    }
    for (const auto& dev : scenes::GameDevActions()) {
        if (dev.name == action) {
            dev.run(*scene, command);
            return;
        }
    }
    throw scenes::DevError("unknown dev action \"" + action + "\"");
}

nlohmann::json DesktopHost::State() {
    nlohmann::json out;
    engine::Scene* scene = Scene();
    out["realtime"] = _realtime;
    out["window"] = {{"width", _canvas->Width()}, {"height", _canvas->Height()}};
    out["firstFrameMs"] = _firstFrameMs;
    // Without a scene the dump holds just the three values above.
    if (!scene) return out;
    scenes::DumpSceneState(*scene, _prefs.get(), out);
    out["paused"] = _paused;
    out["analytics"] = scenes::DumpAnalytics(_shared->Analytics());
    // Where each board cell is in the window, for tests that click on it.
    nlohmann::json centres = nlohmann::json::array();
    // The board's size is not asked for: the first index without a path or node ends the list.
    for (int i = 0;; ++i) {
        auto path = scenes::CellNodePath(*scene, i);
        if (!path) break;
        const engine::Node* node = scene->Find(*path);
        if (!node) break;
        engine::Vec2 p = _viewport.ToPixel(node->WorldRect().Center());
        centres.push_back({{"index", i}, {"x", p.x}, {"y", p.y}});
    }
    out["cellCentres"] = std::move(centres);
    // JSON cannot express NaN or infinity as numbers, so this comes after all values are in place.
    scenes::WriteNonFiniteAsText(out);
    return out;
}

// Writes to a temporary file beside the target and renames it, so a reader finds either the old
// state or the new one, not a half-written file. The inner block closes the stream before the
// rename.
void DesktopHost::WriteState() {
    if (_options.stateFile.empty()) return;
    std::string tmp = _options.stateFile + ".tmp";
    {
        std::ofstream file(tmp, std::ios::trunc);
        file << scenes::DumpLine(State()) << "\n";
        if (!file) {
            std::fprintf(stderr, "mergeworks: cannot write %s\n", tmp.c_str());
            return;
        }
    }
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, so quitting can carry on.
    std::filesystem::rename(tmp, _options.stateFile, ec);
    if (ec) std::fprintf(stderr, "mergeworks: cannot write %s: %s\n", _options.stateFile.c_str(), ec.message().c_str());
}

// Saves the canvas rather than the window's surface, so it does not depend on what Present managed
// to copy.
bool DesktopHost::WriteScreenshot() {
    std::string error;
    if (!WritePng(_options.screenshot, _canvas->Pixels(), error)) {
        std::fprintf(stderr, "mergeworks: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
