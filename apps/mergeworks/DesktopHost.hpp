#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevScript.hpp"
#include "SdlClipboard.hpp"
#include "engine/Log.hpp"
#include "platform/pictures/FilePictureDecoder.hpp"
#include "platform/Services.hpp"
#include "render/DamageRenderer.hpp"
#include "render/NodeRenderer.hpp"
#include "render/ProceduralArt.hpp"
#include "render/SoftwareCanvas.hpp"

namespace engine {
class Game;
class Scene;
}  // namespace engine

namespace platform {
class AnalyticsPipeline;
class DiskFiles;
class SqlitePrefs;
class SystemClock;
class ServicesBuilder;
}  // namespace platform

namespace local {
class LocalService;
struct NetworkServices;
}  // namespace local

namespace desktop {

class SdlAudio;
class SdlFont;

struct DesktopOptions {
    std::string dataDir;  // required
    std::string assetsDir;
    std::string configDocument;  // text of --config FILE, applied at every game start
    std::string configFile;
    std::uint64_t seed = 1;
    std::string device = "phone";
    bool simulateAds = false;
    int width = 450, height = 800;
    std::string screenshot;          // PNG of the window, written after `after` seconds, then quit
    double after = 2;
    std::string serviceUrl;          // the NFT service root; empty: a local service in-process
    bool skipTutorial = false;       // a new save starts as a player who has finished the tutorial
    std::string configUrl;           // the configuration document; empty: the local service's
    std::string analyticsUrl;        // the analytics collector; empty: the local service's
    std::string stateFile;           // headless-style state dump, written on quit and on "dump"
    std::optional<DevScript> script;
    // When the program started: the start-up time runs from here to the first frame shown.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// The game in an SDL2 window: 40 frames per second, the reference canvas scaled to fit with
// letterbox bars, the mouse (or touches) as fingers, escape as back, the close button as quit.
class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    int Run();  // until quit; the exit status

private:
    void OpenWindow();
    void HandleEvent(const SDL_Event& e);
    void Pointer(int id, int kind, float windowX, float windowY);  // kind: 0 down, 1 move, 2 up
    void Draw();
    void Present();
    void Quit();
    void RunDev(const nlohmann::json& command);
    void WriteState();
    bool WriteScreenshot();
    nlohmann::json State();
    engine::Scene* Scene() const;

    DesktopOptions _options;
    engine::Log _log;
    std::unique_ptr<platform::SystemClock> _clock;
    std::unique_ptr<platform::DiskFiles> _files;
    std::unique_ptr<platform::SqlitePrefs> _prefs;
    std::unique_ptr<SdlAudio> _audio;
    platform::FilePictureDecoder _pictures;
    SdlClipboard _clipboard;
    SdlUrlOpener _urls;
    std::unique_ptr<platform::ServicesBuilder> _shared;
    std::unique_ptr<local::LocalService> _localService;
    std::unique_ptr<local::NetworkServices> _network;
    std::unique_ptr<platform::AnalyticsPipeline> _analytics;  // sends on _network's client
    platform::Services _services;
    std::unique_ptr<engine::Game> _game;

    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlFont> _font;
    std::unique_ptr<render::SoftwareCanvas> _canvas;
    render::ProceduralArt _art;
    render::DamageRenderer _renderer{_art};  // repaints only what changed
    std::vector<render::IntRect> _damage;     // what the window has not shown yet
    render::Viewport _viewport;

    std::map<SDL_FingerID, int> _fingers;  // touch id -> pointer id
    bool _mouseDown = false;
    bool _quit = false;
    bool _paused = false;
    bool _screenSaverOff = false;
    int _status = 0;
    double _realtime = 0;
    double _firstFrameMs = -1;  // start-up to the first frame shown
};

}  // namespace desktop
