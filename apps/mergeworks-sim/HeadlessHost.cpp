/*
 * Runs the game without a screen and lets a script drive it through frames, fingers, keys, pauses
 * and restarts. Boot() builds the platform services and the game on top of them, and Shutdown()
 * takes them down in an order that respects the plain pointers between them. Input is handed to
 * the current scene's event system and followed by a frame, so the game has reacted when the call
 * returns. Frames() is the one place that ticks the game: it moves the clock and the audio, waits
 * for HTTP answers, then ticks. Dump() reports the resulting state as JSON.
 */
#include "HeadlessHost.hpp"

#include "LocalService.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "persistence/ConfigFile.hpp"
#include "platform/AssetsFolder.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/Reachability.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/SettableClock.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/ServicesBuilder.hpp"
#include "platform/SqlitePrefs.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/SceneCatalog.hpp"
#include "scenes/StateDump.hpp"

namespace sim {

namespace {

// The finger that Tap() and the drags use; a script can also press it itself with PointerDown().
constexpr int kPointerId = 0;
constexpr int kDragSteps = 6;  // moves between press and release, one frame each
constexpr const char* kPrefsFile = "prefs.sqlite";
constexpr const char* kServiceStore = "orlo-service.sqlite";
constexpr double kSettleSeconds = 10;  // the longest a frame waits for the service's answers

// A number that keeps its size as a float (1e39 would become infinity).
float RequireFloat(const nlohmann::json& args, const char* key) {
    double value = scenes::RequireNumber(args, key);
    // The absolute value makes this refuse -1e39 as well as 1e39.
    if (std::abs(value) > std::numeric_limits<float>::max())
        throw HostError(std::string("\"") + key + "\" " + args.at(key).dump() + " does not fit a float");
    return static_cast<float>(value);
}

}  // namespace

// The options are checked before Boot(), so a bad file, device or date is refused before a store
// is opened or a service started. What is created here, the clock and the shared services builder,
// lasts across Restart(); Boot() makes most of the rest anew.
HeadlessHost::HeadlessHost(HostOptions options) : _options(std::move(options)) {
    if (_options.dataDir.empty()) throw HostError("the headless host needs a data folder");
    if (_options.assetsDir.empty()) _options.assetsDir = platform::DefaultAssetsFolder();
    if (!_options.configFile.empty()) {
        try {
            _configDocument = ReadConfigFile(_options.configFile);
        } catch (const ConfigFileError& e) {
            throw HostInputError(e.what());
        }
    }
    if (!_options.localService && !_options.configUrl.empty())
        throw HostInputError("a configuration address needs the network: play with the local service");
    if (_options.device != "phone" && _options.device != "tablet")
        throw HostInputError("--device must be phone or tablet, not " + _options.device);
    _clock = std::make_unique<platform::SettableClock>();
    if (_options.date) {
        auto date = platform::DateTime::ParseIso8601(*_options.date);
        if (!date) throw HostInputError("--date is not an ISO-8601 date: " + *_options.date);
        _clock->Set(*date);
    } else {
        // Without a date the clock starts at the machine's current time, so two such runs begin at
        // different dates. In this class only Frames() and ClockAdvance() move it on.
        _clock->Set(platform::DateTime::FromUnixSeconds(static_cast<double>(std::time(nullptr))));
    }
    // The simulated videos follow the frames: a script decides how each one ends.
    _shared = std::make_unique<platform::ServicesBuilder>(
        _log, platform::HostChoices{.assetsDir = _options.assetsDir,
                                    .device = _options.device,
                                    .simulateAds = _options.simulateAds,
                                    .realTimeAds = false,
                                    .tutorialForNewPlayers = _options.newPlayerTutorial,
                                    .configDocument = _configDocument,
                                    .configSource = _options.configFile});
    Boot();
}

HeadlessHost::~HeadlessHost() {
    // Quit() comes first because it needs the game and the preferences that Shutdown() destroys.
    // After an explicit quit it is skipped, as the save is already written.
    if (!_quit) Quit();
    Shutdown();
}

// Runs from the constructor and again from each Restart(). The order matters: the services hold
// plain pointers to the stores, the network and the analytics, so those must exist before Build(),
// and the game comes last.
void HeadlessHost::Boot() {
    _files = std::make_unique<platform::DiskFiles>(_options.dataDir, _log);
    // The SQLite store is reopened from its file each time. Preferences in memory have no other
    // copy, so an existing object is kept across a restart; making a new one would lose the save.
    if (!_options.memoryPrefs)
        _prefs = std::make_unique<platform::SqlitePrefs>(_options.dataDir + "/" + kPrefsFile, _log);
    else if (!_prefs)
        _prefs = std::make_unique<platform::MemoryPrefs>();
    _audio = std::make_unique<platform::RecordingAudio>();
    const std::string keyFolder = _options.dataDir + "/config";
    // The same path is used for the offline client and for the address worked out below; they must
    // agree, because that client answers only its own exact address.
    const std::string document = _options.assetsDir + "/" + local::LocalService::kConfigDocument;
    _network = std::make_unique<local::NetworkServices>(
        _options.localService ? local::NetworkServices::Make(keyFolder, _log)
                              : local::NetworkServices::MakeOffline(keyFolder, document, _log));
    // A service address in the options wins, and then no local service is started.
    std::string serviceUrl = _options.serviceUrl;
    if (_options.serviceUrl.empty() && _options.localService) {
        // Shutdown() leaves the local service running, so a restart finds it here with the same
        // address and store. If an earlier start failed, it is tried again; until one succeeds the
        // address stays empty.
        if (!_localService)
            _localService = local::LocalService::Start({_options.assetsDir, _options.dataDir + "/" + kServiceStore}, _log);
        if (_localService) serviceUrl = _localService->Url();
    }
    // Stays empty when no download is wanted. Offline, a temporary DocumentHttp is made just for
    // its address, which matches the one inside _network.
    std::string configUrl;
    if (_options.downloadConfig && _options.localService)
        configUrl = local::ConfigDownloadUrl(_options.configUrl, _localService.get(), _options.assetsDir, _log);
    else if (_options.downloadConfig)
        configUrl = local::DocumentHttp(document).Url();
    // The analytics go to the local service's collector; without it they wait in the outbox (in
    // memory for a run that keeps its preferences there).
    _analytics = local::MakeAnalyticsPipeline(_options.memoryPrefs ? std::string() : _options.dataDir, _network->http.get(),
                                              local::AnalyticsCollectorUrl("", _localService.get()), _log);
    // The services borrow these objects and do not own them, which is why Shutdown() destroys the
    // game before them.
    _services = _shared->Build({.prefs = _prefs.get(),
                                .files = _files.get(),
                                .clock = _clock.get(),
                                .audio = _audio.get(),
                                .http = _network->http.get(),
                                .secrets = _network->secrets.get(),
                                .reachability = _network->reachability.get(),
                                .pictures = &_pictures,
                                .analytics = _analytics.get(),
                                .serviceUrl = serviceUrl,
                                .configUrl = configUrl});
    engine::Game::SceneFactory factory = scenes::BuildScene;
    // The hook is copied into the factory, so it runs for each scene the game builds and not only
    // the first. A factory result of null is passed on without calling it.
    if (_options.afterBuild)
        factory = [after = _options.afterBuild](engine::Game& game, int index) {
            auto scene = scenes::BuildScene(game, index);
            if (scene) after(*scene);
            return scene;
        };
    // A restart passes the same seed again.
    _game = std::make_unique<engine::Game>(_services, scenes::SceneNames(), std::move(factory), _options.seed);
    // A restart may follow a pause or a quit; with either flag left set, Frames() would never tick
    // the new game.
    _paused = false;
    _quit = false;
    // The new game has seen no press, so fingers held before the restart no longer count as down.
    _fingers.clear();
    int first = scenes::kFirstScene;
    if (!_options.scene.empty()) {
        const auto& names = scenes::SceneNames();
        // -1 marks "not found" until a name matches. Names are compared with their exact case,
        // except that "nft" is also taken for "Nft".
        first = -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == _options.scene || (_options.scene == "nft" && names[i] == "Nft")) first = static_cast<int>(i);
        if (first < 0) throw HostInputError("--scene names no scene: " + _options.scene);
    }
    _game->Start(first);
}

// Takes down what Boot() made, users before the things they use. The clock, the shared services
// and the local service stay for the next Boot().
void HeadlessHost::Shutdown() {
    // A video left playing would call back into the game being destroyed here.
    if (auto* simulated = dynamic_cast<platform::SimulatedAdProvider*>(&_shared->Ads())) simulated->Abandon();
    // The game goes first, as it works through pointers to everything released below.
    _game.reset();
    // Before the network, since the pipeline's sender holds a pointer to the HTTP client.
    _analytics.reset();
    _network.reset();  // closes the kept-alive connections before the service could stop
    // Preferences in memory are left alone: they are the only copy of the save, and Boot() picks
    // them up again.
    if (!_options.memoryPrefs) _prefs.reset();
    _files.reset();
    _audio.reset();
}

// Throws instead of returning null, so the input and dump methods can use the result directly.
engine::Scene& HeadlessHost::Scene() const {
    engine::Scene* scene = _game ? _game->CurrentScene() : nullptr;
    if (!scene) throw HostError("no scene is running");
    return *scene;
}

void HeadlessHost::Frames(int n) {
    if (n < 0) throw HostError("a frame count cannot be negative");
    // Checked before the first frame, so a refused count changes nothing.
    if (n > kMaxFrames)
        throw HostError("at most " + std::to_string(kMaxFrames) + " frames (a day) at a time, not " +
                        std::to_string(n) + ": split the run over several lines");
    for (int i = 0; i < n; ++i) {
        // A paused app gets no frames; its wall clock goes on.
        _clock->AdvanceSeconds(kFrameSeconds);
        // After a quit, as in a pause, the remaining frames only move the clock. That includes a
        // quit the game asks for in the middle of this loop.
        if (_paused || _quit) continue;
        _audio->Advance(kFrameSeconds);
        // Before the tick, so an answer to a request sent in one frame is there for the next,
        // however fast the machine is. A service that does not answer can hold each frame for up
        // to kSettleSeconds.
        if (_services.http) local::SettleHttp(*_services.http, kSettleSeconds);
        _game->Tick(kFrameSeconds);
        if (_game->QuitRequested()) Quit();  // the quit panel: the game ends as on a quit line
    }
}

void HeadlessHost::Advance(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0)) throw HostError("seconds must be a number of at least 0");
    // This also stops infinity and keeps the frame count below within the range of an int.
    if (seconds > kMaxAdvanceSeconds)
        throw HostError("at most 86400 seconds (a day) at a time: split the run over several lines");
    // Rounds to the nearest whole frame, so a time shorter than half a frame plays none.
    Frames(static_cast<int>(std::llround(seconds / kFrameSeconds)));
}

// Moves only the wall clock; no frame is played, so the game meets the jump at its next tick. A
// negative value is allowed and turns the clock back.
void HeadlessHost::ClockAdvance(double seconds) {
    if (!std::isfinite(seconds)) throw HostError("advance_seconds must be a finite number");
    _clock->AdvanceSeconds(seconds);
}

// A node already being destroyed counts as unknown, although the scene can still find it. An
// inactive node gets its own message, because its path is right and only its state is not.
engine::Node& HeadlessHost::RequireNode(const std::string& path) const {
    engine::Node* node = Scene().Find(path);
    if (!node || node->IsBeingDestroyed()) {
        std::string message = "unknown node \"" + path + "\"";
        if (Scene().BuildIndex() == scenes::kFirstScene)
            message += " (the game scene has not started yet: advance 2 s first)";
        throw HostError(message);
    }
    if (!node->ActiveInHierarchy()) throw HostError("node \"" + path + "\" is not active");
    return *node;
}

// Works only for an active node, as RequireNode() throws for others.
engine::Vec2 HeadlessHost::NodeCentre(const std::string& path) const { return RequireNode(path).WorldRect().Center(); }

void HeadlessHost::RequireFinger(int finger) const {
    if (finger < 0 || finger >= kMaxFingers)
        throw HostError("finger must be 0.." + std::to_string(kMaxFingers - 1) + ", not " + std::to_string(finger));
}

// Tap() and DragBetween() send finger 0 straight to the events without entering it in _fingers. If
// a script already held that finger, the scene would get a second press with no release between.
void HeadlessHost::RequireFingerZeroFree() const {
    if (_fingers.count(kPointerId)) throw HostError("finger 0 is down: lift it with {\"cmd\":\"up\",\"finger\":0} first");
}

void HeadlessHost::PointerDown(int finger, engine::Vec2 at) {
    RequireFinger(finger);
    if (_fingers.count(finger)) throw HostError("finger " + std::to_string(finger) + " is already down");
    // The position is remembered so that PointerUp() can lift the finger without being told where.
    _fingers[finger] = at;
    Scene().Events().PointerDown(finger, at);
    Frames(1);
}

void HeadlessHost::PointerMove(int finger, engine::Vec2 at) {
    RequireFinger(finger);
    auto it = _fingers.find(finger);
    if (it == _fingers.end()) throw HostError("finger " + std::to_string(finger) + " is not down");
    // Kept up to date, so a later lift without a position happens where the finger last was.
    it->second = at;
    Scene().Events().PointerMove(finger, at);
    Frames(1);
}

void HeadlessHost::PointerUp(int finger, std::optional<engine::Vec2> at) {
    RequireFinger(finger);
    auto it = _fingers.find(finger);
    if (it == _fingers.end()) throw HostError("finger " + std::to_string(finger) + " is not down");
    // Read before the erase, which makes the iterator invalid.
    engine::Vec2 where = at.value_or(it->second);
    _fingers.erase(it);
    Scene().Events().PointerUp(finger, where);
    Frames(1);
}

void HeadlessHost::Tap(const std::string& path) {
    RequireFingerZeroFree();
    // The position is taken once: the release lands where the press did, even if the node moves in
    // the frame between them.
    engine::Vec2 at = RequireNode(path).WorldRect().Center();
    Scene().Events().PointerDown(kPointerId, at);
    Frames(1);
    Scene().Events().PointerUp(kPointerId, at);
    Frames(1);
}

// Takes 8 frames: one for the press, one for each of the 6 moves and one for the release. From x =
// 0 to x = 60 the moves are at 10, 20, 30, 40, 50 and 60, so the finger is over the target for a
// frame before it lifts.
void HeadlessHost::DragBetween(engine::Vec2 from, engine::Vec2 to) {
    RequireFingerZeroFree();
    Scene().Events().PointerDown(kPointerId, from);
    Frames(1);
    for (int step = 1; step <= kDragSteps; ++step) {
        float t = static_cast<float>(step) / kDragSteps;
        Scene().Events().PointerMove(kPointerId, from + (to - from) * t);
        Frames(1);
    }
    Scene().Events().PointerUp(kPointerId, to);
    Frames(1);
}

void HeadlessHost::Drag(const std::string& from, const std::string& to) {
    // Both ends are looked up before the press, so an unknown target throws without leaving a
    // finger down.
    engine::Vec2 a = RequireNode(from).WorldRect().Center();
    engine::Vec2 b = RequireNode(to).WorldRect().Center();
    DragBetween(a, b);
}

void HeadlessHost::DragCell(int from, int to) {
    // Asked first, so a scene without a board is reported as such and not as an unknown cell.
    if (!scenes::HasBoard(Scene())) throw scenes::MissingFeature(Scene(), "board (Map)");
    auto a = scenes::CellNodePath(Scene(), from);
    auto b = scenes::CellNodePath(Scene(), to);
    if (!a) throw HostError("unknown cell " + std::to_string(from));
    if (!b) throw HostError("unknown cell " + std::to_string(to));
    Drag(*a, *b);
}

// An unknown key throws before the frame, so the game does not move on.
void HeadlessHost::Key(const std::string& key) {
    if (key == "back")
        Scene().Events().KeyDown(engine::Key::Back);
    else if (key == "any")
        Scene().Events().KeyDown(engine::Key::Any);
    else
        throw HostError("unknown key \"" + key + "\" (keys: back, any)");
    Frames(1);
}

// A second pause does nothing. The game is told before the save, so preferences it changes while
// pausing are written as well.
void HeadlessHost::Pause() {
    if (_paused) return;
    _paused = true;
    _game->Pause(true);
    _prefs->Save();  // the store is written when the app goes to the background
    _prefs->Checkpoint();  // the store file alone then holds the game
}

// Nothing is saved here, and a game that is not paused is left alone.
void HeadlessHost::Resume() {
    if (!_paused) return;
    _paused = false;
    _game->Pause(false);
}

// Can be called again without effect, so the quit panel, a script and the destructor may each ask
// for it. The game object stays until Shutdown(), but Frames() no longer ticks it.
void HeadlessHost::Quit() {
    if (_quit) return;
    _game->Quit();
    _prefs->Save();
    _prefs->Checkpoint();  // the store file alone then holds the game
    _quit = true;
}

// The order carries the save over: Quit() writes the preferences, Shutdown() closes the stores,
// the shared services are renewed while no game uses them, and Boot() opens the stores again.
// After an earlier quit the first step does nothing.
void HeadlessHost::Restart() {
    Quit();
    Shutdown();
    _shared->Renew();
    Boot();
}

const std::vector<HostDevAction>& HeadlessHost::DevActions() {
    // One table serves every host in the process, so the actions capture nothing and get their
    // host as an argument.
    static const std::vector<HostDevAction> actions{
        {"set_pref", "key + one of int, float, string: writes a stored preference",
         [](HeadlessHost& host, const nlohmann::json& command) {
             auto key = command.find("key");
             if (key == command.end() || !key->is_string()) throw HostError("set_pref needs a \"key\" text");
             const std::string k = key->get<std::string>();
             // If a command has more than one of these, int goes before float and float before
             // string. The value is set at once but not saved here; a later Pause(), Quit() or
             // Restart() saves it.
             if (command.contains("int")) {
                 host._prefs->SetInt(k, scenes::RequireInt(command, "int"));
             } else if (command.contains("float")) {
                 host._prefs->SetFloat(k, RequireFloat(command, "float"));
             } else if (command.contains("string")) {
                 auto s = command.find("string");
                 if (!s->is_string()) throw HostError("set_pref: \"string\" must be a text");
                 host._prefs->SetString(k, s->get<std::string>());
             } else {
                 throw HostError("set_pref needs one of \"int\", \"float\" or \"string\"");
             }
         }},
        {"timescale", "value (>= 0): sets the game's time scale",
         [](HeadlessHost& host, const nlohmann::json& command) {
             float value = RequireFloat(command, "value");
             // 0 is allowed, and so is a scale above 1.
             if (value < 0) throw HostError("timescale cannot be negative");
             host.Scene().GetTime().timeScale = value;
         }},
        {"wipe", "deletes the save",
         [](HeadlessHost& host, const nlohmann::json&) {
             // Clears both places that hold the save, the preferences and the data file. The
             // preferences are saved right away, so the deletion does not wait for a pause or
             // quit.
             host._prefs->DeleteAll();
             host._prefs->Save();
             host._files->Delete("/savedata.dat");
         }},
    };
    return actions;
}

void HeadlessHost::Dev(const nlohmann::json& command) {
    auto actionIt = command.find("action");
    if (actionIt == command.end() || !actionIt->is_string())
        throw HostError("dev needs an \"action\" text");
    const std::string action = actionIt->get<std::string>();
    // The host's own actions are searched first, so one of them hides a game action of the same
    // name. They get the host, while the game's actions get the scene and therefore need one
    // running.
    for (const auto& dev : DevActions()) {
        if (dev.name == action) {
            dev.run(*this, command);
            return;
        }
    }
    for (const auto& dev : scenes::GameDevActions()) {
        if (dev.name == action) {
            dev.run(Scene(), command);
            return;
        }
    }
    throw HostError("unknown dev action \"" + action + "\"");
}

nlohmann::json HeadlessHost::Dump(const std::vector<std::string>& nodeSubtrees) {
    engine::Scene& scene = Scene();
    nlohmann::json nodes = nlohmann::json::object();
    // Done before the log and the sounds are taken, so an unknown path throws with those still in
    // place. Unlike RequireNode(), this accepts inactive nodes.
    for (const std::string& path : nodeSubtrees) {
        engine::Node* node = scene.Find(path);
        if (!node || node->IsBeingDestroyed()) throw HostError("unknown node \"" + path + "\"");
        // Results are merged by key: where two subtrees overlap, a shared node appears once, as
        // last dumped.
        nodes.update(scenes::DumpNodeVisuals(*node));
    }
    nlohmann::json out;
    scenes::DumpSceneState(scene, _prefs.get(), out);
    out["realtime"] = scene.GetTime().realtimeSinceStartup;
    // The host's settable clock, not the machine's.
    out["date"] = _clock->UtcNow().ToIso8601();
    out["paused"] = _paused;
    nlohmann::json log = nlohmann::json::array();
    for (const auto& entry : _log.Take())
        log.push_back({{"level", engine::LogLevelName(entry.level)}, {"text", entry.text}});
    out["log"] = std::move(log);
    nlohmann::json sounds = nlohmann::json::array();
    for (const auto& e : _audio->Take())
        sounds.push_back({{"kind", platform::AudioEventKindName(e.kind)},
                          {"clip", e.clip},
                          {"source", e.source},
                          {"volume", e.volume},
                          {"pitch", e.pitch},
                          {"loop", e.loop}});
    out["sounds"] = std::move(sounds);
    nlohmann::json sources = nlohmann::json::array();
    for (const auto& source : _audio->Sources())
        sources.push_back({{"name", source.name},
                           {"clip", source.clip},
                           {"volume", source.volume},
                           {"pitch", source.pitch},
                           {"loop", source.loop},
                           {"playing", source.playing}});
    out["audioSources"] = std::move(sources);
    out["analytics"] = scenes::DumpAnalytics(_shared->Analytics());
    // The key appears only when subtrees were asked for.
    if (!nodeSubtrees.empty()) out["nodes"] = std::move(nodes);
    // Has to come last to reach everything gathered above: JSON has no infinity or NaN, and the
    // library would write them as null.
    scenes::WriteNonFiniteAsText(out);
    return out;
}

}  // namespace sim
