#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "platform/Services.hpp"
#include "render/DamageRenderer.hpp"
#include "render/ProceduralArt.hpp"
#include "render/SoftwareCanvas.hpp"
#include "WebClipboard.hpp"

namespace engine {
class Game;
class Scene;
}  // namespace engine

namespace platform {
class AnalyticsPipeline;
class MemorySecretBox;
class ServicesBuilder;
class SoftMixer;
class SwitchableReachability;
class SystemClock;
}  // namespace platform

namespace web {

class WebFiles;
class WebFont;
class WebHttp;
class WebPictures;
class WebClipboard;
class WebPrefs;

// What the page asks of the game (its address's parameters).
struct WebOptions {
    std::uint64_t seed = 1;
    std::string device = "phone";
    bool skipTutorial = false;  // a new save starts as a player who has finished the tutorial
    bool simulateAds = false;   // the simulated rewarded videos instead of none
    std::string configUrl;      // the configuration document downloaded at start; empty: none
    std::string serviceUrl;     // the NFT service root; empty: the one of nft-service.json
    std::string analyticsUrl;   // the analytics collector; empty: none, the events wait in the outbox
    bool online = true;         // the browser's navigator.onLine at start
};

// The game in a browser page: the page's script calls in once per animation frame, with
// pointers, keys, pauses and the audio device's requests for samples; the host ticks the game,
// draws on its software canvas and tells the page which rectangles of it changed.
class WebHost {
public:
    WebHost(int width, int height, WebOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void Resize(int width, int height);
    void Invalidate() { _renderer.Invalidate(); }  // the next frame repaints everything
    // One game frame of `seconds`, then the picture; the changed rectangles as x, y, w, h.
    const std::vector<int>& Frame(double seconds);
    const std::vector<int>& Damage() const { return _damage; }
    const render::Bitmap& Pixels() const { return _canvas->Pixels(); }
    void Pointer(int id, int kind, float x, float y);  // kind: 0 down, 1 move, 2 up; canvas pixels
    void Key(bool back);
    void Pause(bool paused);  // hidden page: pauses and saves; shown again: resumes
    void Quit();              // the page is going away for good
    void Mix(float* out, int frames, int rate);
    void Online(bool online);  // the browser's online and offline events
    nlohmann::json State();
    // A node by path as a player sees it, with its centre in canvas pixels; null when absent.
    nlohmann::json Node(const std::string& path);
    void Dev(const nlohmann::json& command);  // a developer action, as the headless host takes it

private:
    engine::Scene* Scene() const;
    void FitCanvas();
    void SignOutEarlierVisit();

    engine::Log _log;
    std::unique_ptr<platform::SystemClock> _clock;
    std::unique_ptr<WebFiles> _files;
    std::unique_ptr<WebPrefs> _prefs;
    std::unique_ptr<WebHttp> _http;
    std::unique_ptr<platform::AnalyticsPipeline> _analytics;  // sends on _http
    std::unique_ptr<platform::MemorySecretBox> _secrets;
    std::unique_ptr<platform::SwitchableReachability> _reachability;
    std::unique_ptr<WebPictures> _pictures;
    std::unique_ptr<WebClipboard> _clipboard;
    WebUrlOpener _urls;
    std::unique_ptr<platform::SoftMixer> _audio;
    std::unique_ptr<WebFont> _font;
    std::unique_ptr<platform::ServicesBuilder> _shared;  // the localisation, the screen, the ads, the analytics
    platform::Services _services;
    std::unique_ptr<engine::Game> _game;

    std::unique_ptr<render::SoftwareCanvas> _canvas;
    render::ProceduralArt _art;
    render::DamageRenderer _renderer{_art};
    render::Viewport _viewport;
    std::vector<int> _damage;

    bool _paused = false;
    bool _quit = false;
    bool _audioPulled = false;  // an audio device has asked for samples
    double _realtime = 0;
    std::vector<std::string> _recentLog;
};

}  // namespace web
