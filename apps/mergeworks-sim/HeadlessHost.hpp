#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Geometry.hpp"
#include "engine/Log.hpp"
#include "platform/Services.hpp"

namespace engine {
class Game;
class Node;
class Scene;
}  // namespace engine

namespace platform {
class DiskFiles;
class SettableClock;
class SqlitePrefs;
class RecordingAudio;
class Localisation;
class Display;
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

struct HostOptions {
    std::uint64_t seed = 1;
    std::string dataDir;              // required: the save lives here
    std::optional<std::string> date;  // ISO-8601 wall clock at start; default: now
    std::string device = "phone";
    bool simulateAds = false;
    std::string serviceUrl;           // empty: the local service, started in-process
    std::string assetsDir;            // default: the source tree's assets
    std::string scene;                // scene to start in (a name of the catalogue); default the first
};

// The game without a window: frames of 1/40 s of real time, input by node path, a wall clock
// that only moves with frames or when told, and dumps of the whole state.
class HeadlessHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 40.0;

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
    void Pause();
    void Resume();
    void Quit();
    void Restart();
    void ClockAdvance(double seconds);
    void Dev(const nlohmann::json& command);
    nlohmann::json Dump();

    engine::Scene& Scene() const;
    engine::Log& GetLog() { return _log; }
    bool IsPaused() const { return _paused; }

private:
    void Boot();
    void Shutdown();
    engine::Node& RequireNode(const std::string& path) const;
    void DragBetween(engine::Vec2 from, engine::Vec2 to);

    HostOptions _options;
    engine::Log _log;
    std::unique_ptr<platform::SettableClock> _clock;
    std::unique_ptr<platform::DiskFiles> _files;
    std::unique_ptr<platform::SqlitePrefs> _prefs;
    std::unique_ptr<platform::RecordingAudio> _audio;
    std::unique_ptr<platform::Localisation> _localisation;
    std::unique_ptr<platform::Display> _display;
    std::unique_ptr<local::LocalService> _localService;
    std::unique_ptr<local::NetworkServices> _network;
    platform::Services _services;
    std::unique_ptr<engine::Game> _game;
    bool _paused = false;
    bool _quit = false;
};

}  // namespace sim
