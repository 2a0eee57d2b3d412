#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Geometry.hpp"
#include "engine/Log.hpp"
#include "platform/Services.hpp"
#include "platform/pictures/FilePictureDecoder.hpp"

namespace engine {
class Game;
class Node;
class Scene;
}  // namespace engine

namespace platform {
class AnalyticsPipeline;
class DiskFiles;
class SettableClock;
class MemoryPrefs;
class RecordingAudio;
class ServicesBuilder;
}  // namespace platform

namespace local {
class LocalService;
struct NetworkServices;
}  // namespace local

namespace sim {

// A request the host cannot carry out (unknown node, no board, bad argument).
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bad input given when the host starts (a malformed configuration file, a date that is not one):
// the run stops with status 2, as for a refused script line, not 1 as for a game that failed.
class HostInputError : public HostError {
public:
    using HostError::HostError;
};

class HeadlessHost;

// A developer action of the host itself (the store, the time scale), beside the game's own
// (scenes::GameDevActions); the same shape, run on the host.
struct HostDevAction {
    std::string name;
    std::string help;  // one line for --help
    std::function<void(HeadlessHost&, const nlohmann::json& args)> run;
};

struct HostOptions {
    std::uint64_t seed = 1;
    std::string dataDir;              // required: the save lives here
    std::optional<std::string> date;  // ISO-8601 wall clock at start; default: now
    std::string device = "phone";
    bool simulateAds = false;
    std::string serviceUrl;           // empty: the local service, started in-process
    std::string assetsDir;            // default: platform::DefaultAssetsFolder()
    std::string configFile;           // a configuration document applied at every game start
    std::string scene;                // scene to start in (a name of the catalogue); default the first
    // A save without a tutorial step plays the tutorial (the command line's default, off with
    // --skip-tutorial); off, it starts as a player who has finished it (in-process tests).
    bool newPlayerTutorial = false;
    // The configuration download when a game scene starts (the command line's default): from
    // `configUrl`, else the local service's document, else the address of the settings.
    bool downloadConfig = false;
    std::string configUrl;
    // Off (balance runs): no NFT service and no sockets at all; the configuration download is
    // answered in-process from the game's document file. The NFT layer then finds no service.
    bool localService = true;
    // The preferences in memory only: never written, kept across restarts of this host (balance
    // runs, whose saves nobody reads after the game).
    bool memoryPrefs = false;
    // Runs on every scene the host builds, after the game's own building (tests plant things here).
    std::function<void(engine::Scene&)> afterBuild;
};

// The game without a window: frames of 1/40 s of real time, input by node path, a wall clock
// that only moves with frames or when told, and dumps of the whole state.
class HeadlessHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 40.0;
    // The most one command may run: a day of play. Longer runs take several lines.
    static constexpr int kMaxFrames = 3'456'000;
    static constexpr double kMaxAdvanceSeconds = 86'400;
    // Fingers 0..kMaxFingers-1; finger 0 is the one tap and drag use.
    static constexpr int kMaxFingers = 10;
    static constexpr float kCanvasWidth = 720;
    static constexpr float kCanvasHeight = 1280;

    explicit HeadlessHost(HostOptions options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    void Frames(int n);
    void Advance(double seconds);
    void Tap(const std::string& path);
    void Drag(const std::string& from, const std::string& to);
    void DragCell(int from, int to);
    void Key(const std::string& key);
    // One finger at a time, each event followed by one frame; positions are on the reference
    // canvas (origin bottom-left, y up). Up without a position lifts the finger where it is.
    void PointerDown(int finger, engine::Vec2 at);
    void PointerMove(int finger, engine::Vec2 at);
    void PointerUp(int finger, std::optional<engine::Vec2> at = std::nullopt);
    engine::Vec2 NodeCentre(const std::string& path) const;
    void Pause();
    void Resume();
    void Quit();
    void Restart();
    void ClockAdvance(double seconds);
    // A developer action: the host's own first, then the game's.
    void Dev(const nlohmann::json& command);
    static const std::vector<HostDevAction>& DevActions();
    // The state; with subtrees named, also what a player sees of every node in them ("nodes").
    nlohmann::json Dump(const std::vector<std::string>& nodeSubtrees = {});

    // The NFT service started in-process, or nullptr (none, or --service-url given).
    local::LocalService* Service() const { return _localService.get(); }
    engine::Scene& Scene() const;
    engine::Log& GetLog() { return _log; }
    bool IsPaused() const { return _paused; }

private:
    void Boot();
    void Shutdown();
    engine::Node& RequireNode(const std::string& path) const;
    void DragBetween(engine::Vec2 from, engine::Vec2 to);
    void RequireFinger(int finger) const;
    void RequireFingerZeroFree() const;

    HostOptions _options;
    std::string _configDocument;
    engine::Log _log;
    std::unique_ptr<platform::SettableClock> _clock;
    std::unique_ptr<platform::DiskFiles> _files;
    std::unique_ptr<platform::MemoryPrefs> _prefs;
    std::unique_ptr<platform::RecordingAudio> _audio;
    platform::FilePictureDecoder _pictures;
    // The ad network and the analytics live as long as the host, across restarts.
    std::unique_ptr<platform::ServicesBuilder> _shared;
    std::unique_ptr<local::LocalService> _localService;
    std::unique_ptr<local::NetworkServices> _network;
    std::unique_ptr<platform::AnalyticsPipeline> _analytics;  // sends on _network's client
    platform::Services _services;
    std::unique_ptr<engine::Game> _game;
    bool _paused = false;
    bool _quit = false;
    std::map<int, engine::Vec2> _fingers;  // fingers a script holds down, at their last position
};

}  // namespace sim
