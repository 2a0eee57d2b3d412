#include "Monkey.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <sstream>

#include "HostHands.hpp"
#include "ScriptRunner.hpp"
#include "bot/Policy.hpp"
#include "bot/Screen.hpp"
#include "bot/TextCheck.hpp"
#include "core/Cell.hpp"
#include "core/GameManager.hpp"
#include "core/GameMath.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"

namespace sim {

namespace {

namespace fs = std::filesystem;
// A cell may look odd for a moment: half a second of frames and a second of game time (a
// bonus box shrinks out of a cell already free; a frozen game clock holds it there).
constexpr int kCellGraceFrames = 20;
constexpr double kCellGraceSeconds = 1.0;
constexpr int kExitAttempts = 8;        // taps on a panel's way out before it counts as stuck,
constexpr int kExitFrames = 400;        // over at least 10 s (a panel may wait for an answer)
// The screen is looked at every second for progress; three minutes with nothing moving on (the
// monkey taps something every few seconds) is a screen with no way out.
constexpr int kProgressEvery = 40;
constexpr double kStillSeconds = 180;
// Texts are read every few frames; a fault counts once it lasted 1.5 s (a panel sliding in over
// another, a label popping in from nothing, a number counting up are all passing).
constexpr int kTextCheckEvery = 8;
constexpr int kTextGraceFrames = 60;
constexpr double kTextGraceSeconds = 1.0;

fs::path NewFolder(const char* what) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto dir = fs::temp_directory_path() / (std::string("mergeworks-") + what + "-" + std::to_string(::getpid()) +
                                            "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

struct Folder {
    fs::path path;
    explicit Folder(const char* what) : path(NewFolder(what)) {}
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The classic game's scenes; the NFT layer has a scene, tests and a bot of its own.
bool IsClassic(const std::string& scene) { return scene == "First" || scene == "Main" || scene == "Main_SimpleVersion"; }

// The game's rules that must hold after every frame, whatever a player does.
class Checker {
public:
    Checker(HeadlessHost& host, HostOptions options, double killEvery, bool stopOnTextFaults = true)
        : _host(host), _options(std::move(options)), _killEvery(killEvery), _stopOnTextFaults(stopOnTextFaults) {}

    // Checks the texts only (the other rules are left to a run that stops at them).
    bool onlyTexts = false;
    std::vector<Violation> textFaults;  // those that did not stop the run, each once

    // Before a command runs: a tap on what could close the top panel (a control that reads as a
    // way out: close, collect, the panel itself) counts towards "this panel cannot be closed";
    // the back key, which nothing in the classic game answers, neither counts nor starts again;
    // anything else but time passing (a tap that plays the panel, as on the pinata's picture), or
    // the panel offering other controls than at the last attempt, starts the count again.
    void Before(const nlohmann::json& c) {
        const std::string cmd = c.value("cmd", "");
        if (cmd == "frames" || cmd == "advance" || cmd == "up" || cmd == "move" || cmd == "key") return;
        bot::View view;
        try {
            view = bot::Look(_host.Scene());
        } catch (const std::exception&) {
            _attempts = 0;
            return;
        }
        const std::string* top = IsClassic(view.scene) ? view.TopPanel() : nullptr;
        bool exit = false;
        if (top && cmd == "down" && c["at"].is_array()) {
            engine::Vec2 at{c["at"][0].get<float>(), c["at"][1].get<float>()};
            for (const bot::Control* way : bot::ExitControls(view, *top))
                if (bot::LooksLikeExit(*way, *top) &&
                    std::clamp(way->centre.x, 0.f, HeadlessHost::kCanvasWidth) == at.x &&
                    std::clamp(way->centre.y, 0.f, HeadlessHost::kCanvasHeight) == at.y)
                    exit = true;
        }
        // A panel that answers a tap with new ways to go on (the pinata's offer after its seventh
        // tap, a close button after a presentation) is making progress, not stuck.
        std::string controls;
        if (top)
            for (const bot::Control* c : view.Inside(*top))
                if (c->clickable && !c->LooksDisabled()) controls += c->path + "\n";
        if (!top || !exit || *top != _panel || controls != _panelControls) {
            _attempts = 0;
            _attemptFrames = 0;
        }
        if (top && exit) {
            _panel = *top;
            _panelControls = controls;
            ++_attempts;
        }
    }

    std::optional<Violation> AfterFrame(std::size_t command) {
        if (auto v = CheckTexts(command)) return v;
        if (onlyTexts) {
            _host.GetLog().Take();
            return std::nullopt;
        }
        for (const auto& entry : _host.GetLog().Take())
            if (entry.level == engine::LogLevel::Error)
                return Violation{"error_logged", "the game logged an error: " + entry.text, command};
        engine::Scene& scene = _host.Scene();
        if (auto* gm = scene.Get<GameManager>()) {
            if (!std::isfinite(gm->TotalCoins) || gm->TotalCoins < 0)
                return Violation{"coins", "the coins are " + Text(gm->TotalCoins), command};
            if (!std::isfinite(gm->TotalGems) || gm->TotalGems < 0)
                return Violation{"gems", "the gems are " + Text(gm->TotalGems), command};
            if (auto* minions = scene.Get<MinionsManager>()) {
                double expected = 0;
                for (engine::NodeId id : minions->Minions) {
                    engine::Node* node = scene.FindNode(id);
                    Minion* m = node && !node->IsBeingDestroyed() ? node->GetComponent<Minion>() : nullptr;
                    if (m && !m->IsDestroyed()) expected += 0.5 * gm->Math().GetCoinsAmountMinionProduce(m->Index);
                }
                bool off = std::abs(gm->CoinsSec - expected) > 1e-6 * std::max(1.0, std::abs(expected));
                // A prestige empties the board over a second: its weapons leave after the count.
                _oddSum.first = off ? _oddSum.first + 1 : 0;
                _oddSum.second = off ? _oddSum.second + scene.GetTime().deltaTime : 0;
                if (_oddSum.first > kCellGraceFrames && _oddSum.second > kCellGraceSeconds + 0.5)
                    return Violation{"coins_per_second",
                                     "CoinsSec is " + Text(gm->CoinsSec) + " but the weapons on the board make " +
                                         Text(expected),
                                     command};
            }
        }
        if (auto* map = scene.Get<Map>()) {
            for (const Cell* cell : map->Cells) {
                std::string problem = CellProblem(*cell);
                auto& [frames, seconds] = _oddCells[cell->CellIndex];
                frames = problem.empty() ? 0 : frames + 1;
                seconds = problem.empty() ? 0 : seconds + scene.GetTime().deltaTime;
                if (frames > kCellGraceFrames && seconds > kCellGraceSeconds)
                    return Violation{"cell", "cell " + std::to_string(cell->CellIndex) + ": " + problem, command};
            }
        }
        if (auto v = CheckProgress(command)) return v;
        if (_attempts > 0) ++_attemptFrames;
        if (_attempts >= kExitAttempts && _attemptFrames >= kExitFrames)
            return Violation{"panel_stuck",
                             _panel + " stays open after " + std::to_string(_attempts) + " taps on its way out",
                             command};
        ++_frames;
        if (_killEvery > 0 && _frames * HeadlessHost::kFrameSeconds >= _nextKill) {
            _nextKill += _killEvery;
            if (auto v = KillCheck(command)) return v;
        }
        return std::nullopt;
    }

    // The process dies between two frames: what is on disk then must start the game again.
    std::optional<Violation> KillCheck(std::size_t command) {
        Folder copy("monkey-kill");
        std::error_code ec;
        fs::copy(_options.dataDir, copy.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) return Violation{"save_after_kill", "cannot copy the save: " + ec.message(), command};
        HostOptions options = _options;
        options.dataDir = copy.path.string();
        try {
            HeadlessHost again(options);
            again.Advance(3);
            for (const auto& entry : again.GetLog().Take())
                if (entry.level == engine::LogLevel::Error)
                    return Violation{"save_after_kill", "the save left by a kill logs: " + entry.text, command};
            auto* gm = again.Scene().Get<GameManager>();
            if (!gm) return Violation{"save_after_kill", "the save left by a kill does not reach the game", command};
            if (!std::isfinite(gm->TotalCoins) || gm->TotalCoins < 0)
                return Violation{"save_after_kill", "the save left by a kill loads coins " + Text(gm->TotalCoins),
                                 command};
        } catch (const std::exception& e) {
            return Violation{"save_after_kill", std::string("the save left by a kill does not load: ") + e.what(),
                             command};
        }
        return std::nullopt;
    }

private:
    // Every second of play: what the screen shows that playing moves on (the bots' progress key).
    // Whatever the monkey taps, drags and waits, nothing of it changing for kStillSeconds is a
    // screen with no way out (a panel whose way out never shows, a cover over the board).
    std::optional<Violation> CheckProgress(std::size_t command) {
        if (_progressFrame++ % kProgressEvery != 0) return std::nullopt;
        engine::Scene& scene = _host.Scene();
        bot::View view;
        try {
            view = bot::Look(scene);
        } catch (const std::exception&) {
            _progressKey.clear();
            return std::nullopt;
        }
        std::string key = IsClassic(view.scene) ? bot::ProgressKey(view) : std::string();
        if (key.empty() || key != _progressKey) {
            _progressKey = std::move(key);
            _stillFrames = 0;
            return std::nullopt;
        }
        _stillFrames += kProgressEvery;
        if (_stillFrames * HeadlessHost::kFrameSeconds < kStillSeconds) return std::nullopt;
        _stillFrames = 0;
        return Violation{"no_progress",
                         "nothing on the screen moved on for " + std::to_string(static_cast<int>(kStillSeconds)) +
                             " s of play, whatever was tapped: " + bot::DescribeScreen(view),
                         command};
    }

    // The screen a player looks at: the top panel, else the scene.
    static std::string ScreenOf(const engine::Node& node, std::string screen) {
        if (!node.ActiveSelf() || node.IsBeingDestroyed()) return screen;
        if (node.panel) screen = node.Path();
        for (const auto& child : node.Children()) screen = ScreenOf(*child, screen);
        return screen;
    }

    std::optional<Violation> CheckTexts(std::size_t command) {
        if (_textFrame++ % kTextCheckEvery != 0) return std::nullopt;
        engine::Scene& scene = _host.Scene();
        const double gameTime = scene.GetTime().time;
        std::map<std::string, TextSeen> still;
        std::optional<Violation> stop;
        for (const bot::TextFault& fault : _texts.Faults(scene.Root())) {
            const std::string key = fault.Key();
            auto it = _textSeen.find(key);
            TextSeen seen = it != _textSeen.end() && gameTime >= it->second.gameTime
                                ? it->second
                                : TextSeen{_textFrame, gameTime, false};
            if (!seen.reported && _textFrame - seen.sinceFrame >= kTextGraceFrames &&
                gameTime - seen.gameTime >= kTextGraceSeconds) {
                seen.reported = true;
                Violation v{fault.kind == bot::TextFault::Kind::Overlap ? "text_overlap" : "text_undersized",
                            "on " + ScreenOf(scene.Root(), scene.Name()) + ": " + fault.Describe(), command};
                if (_stopOnTextFaults && !stop) stop = v;
                if (!_stopOnTextFaults && _textReported.insert(key).second) textFaults.push_back(v);
            }
            still[key] = seen;
        }
        _textSeen = std::move(still);
        return stop;
    }

    static std::string Text(double v) {
        std::ostringstream out;
        out.precision(17);
        out << v;
        return out.str();
    }

    static std::string CellProblem(const Cell& cell) {
        if (!cell.GetNode()->ActiveInHierarchy()) return {};
        bool holds = cell.HoldsAnyItem();
        if (holds && cell.IsEmpty) return "holds an item but is marked empty";
        if (holds && !cell.Item()) return "holds more than one item";
        if (const auto* m = dynamic_cast<const Minion*>(cell.Item())) {
            if (!cell.IsBadgeShown()) return "holds a weapon of level " + std::to_string(m->Index) + " but shows no level";
            if (cell.NumberText && cell.NumberText->text && cell.NumberText->text->text != std::to_string(m->Index + 1))
                return "holds a weapon of level index " + std::to_string(m->Index) + " but shows " +
                       cell.NumberText->text->text;
        }
        return {};
    }

    HeadlessHost& _host;
    HostOptions _options;
    double _killEvery;
    double _nextKill = 0;
    std::int64_t _frames = 0;
    std::map<int, std::pair<int, double>> _oddCells;
    std::pair<int, double> _oddSum{0, 0};  // frames and game seconds CoinsSec was off  // frames and game seconds a cell looked odd
    std::string _progressKey;
    std::int64_t _progressFrame = 0;
    std::int64_t _stillFrames = 0;  // frames of play the progress key stayed the same
    std::string _panel;
    std::string _panelControls;  // what the panel offered at the last attempt
    int _attempts = 0;
    int _attemptFrames = 0;  // frames since the first of those taps
    bool _stopOnTextFaults = true;
    bot::TextCheck _texts;
    struct TextSeen {
        std::int64_t sinceFrame = 0;  // when it was first seen in this stretch
        double gameTime = 0;          // the scene's clock then (a restart sets it back)
        bool reported = false;
    };
    std::map<std::string, TextSeen> _textSeen;
    std::set<std::string> _textReported;
    std::int64_t _textFrame = 0;

public:
    void StartKillClock() { _nextKill = _killEvery; }
};

// Runs commands with the checks; frames one by one so every frame is checked.
class CheckedRun {
public:
    CheckedRun(const HostOptions& options, double killEvery, bool stopOnTextFaults = true)
        : _host(options), _hands(_host), _checker(_host, options, killEvery, stopOnTextFaults) {
        _checker.StartKillClock();
    }

    std::optional<Violation> Run(const nlohmann::json& c, std::size_t index) {
        try {
            _checker.Before(c);
            const std::string cmd = c.value("cmd", "");
            int frames = cmd == "frames" ? c.value("n", 0)
                         : cmd == "advance" ? static_cast<int>(std::llround(c.value("seconds", 0.0) / HeadlessHost::kFrameSeconds))
                                            : -1;
            if (frames < 0) {
                _hands.Run(c);
                return _checker.AfterFrame(index);
            }
            for (int i = 0; i < frames; ++i) {
                _hands.Run({{"cmd", "frames"}, {"n", 1}});
                if (auto v = _checker.AfterFrame(index)) return v;
            }
            return std::nullopt;
        } catch (const ScriptError& e) {
            return Violation{"script_refused", e.what(), index};
        } catch (const std::exception& e) {
            return Violation{"exception", e.what(), index};
        }
    }
    std::optional<Violation> Kill(std::size_t index) { return _checker.KillCheck(index); }
    HeadlessHost& Host() { return _host; }
    Checker& Checks() { return _checker; }

private:
    HeadlessHost _host;
    HostHands _hands;
    Checker _checker;
};

using Atom = std::vector<nlohmann::json>;


std::vector<Atom> Atomise(const std::vector<nlohmann::json>& script) {
    std::vector<Atom> atoms;
    for (std::size_t i = 0; i < script.size(); ++i) {
        Atom atom{script[i]};
        const std::string cmd = script[i].value("cmd", "");
        const char* until = cmd == "down" ? "up" : cmd == "pause" ? "resume" : nullptr;
        if (until)
            while (i + 1 < script.size()) {
                atom.push_back(script[++i]);
                if (atom.back().value("cmd", "") == until) break;
            }
        atoms.push_back(std::move(atom));
    }
    return atoms;
}

std::vector<nlohmann::json> Flatten(const std::vector<Atom>& atoms) {
    std::vector<nlohmann::json> out;
    for (const Atom& a : atoms) out.insert(out.end(), a.begin(), a.end());
    return out;
}

// A finger stays on the canvas (a control sliding in may have its centre beyond the edge).
nlohmann::json At(engine::Vec2 p) {
    return nlohmann::json::array({std::clamp(p.x, 0.f, HeadlessHost::kCanvasWidth),
                                  std::clamp(p.y, 0.f, HeadlessHost::kCanvasHeight)});
}

// The monkey's next move: random fingers on what is on screen and anywhere, time passing,
// videos ending every way, the app paused, restarted, its clock moved.
class Monkey {
public:
    Monkey(std::uint64_t seed, bool ads) : _rng(seed), _ads(ads) {}

    Atom Next(engine::Scene& scene) {
        bot::View view = bot::Look(scene);
        // The NFT layer is a scene of its own with its own tests and bot: the monkey keeps to the
        // classic game and comes back to it as a player does, by starting the app again.
        if (!IsClassic(view.scene)) return {{{"cmd", "restart"}}, Frames(80)};
        if (const std::string* top = view.TopPanel(); top && !_probed.count(*top)) {
            // The first time a panel shows, its way out is tried as a player would.
            _probed.insert(*top);
            _probe = kExitAttempts + 4;
            _probeTapped.clear();
        }
        if (_probe > 0) {
            --_probe;
            const std::string* top = view.TopPanel();
            if (!top) {
                _probe = 0;
            } else {
                // Each way out once before any again: a tick that unlocks a button is not undone.
                auto exits = bot::ExitControls(view, *top);
                const bot::Control* next = nullptr;
                for (const bot::Control* c : exits)
                    if (!_probeTapped.count(c->path)) {
                        next = c;
                        break;
                    }
                if (!next && !exits.empty()) {
                    _probeTapped.clear();
                    next = exits.front();
                }
                if (next) {
                    _probeTapped.insert(next->path);
                    return Tap(next->centre, 50);
                }
                return {{{"cmd", "key"}, {"key", "back"}}, Frames(50)};
            }
        }
        int roll = Int(0, 100);
        // The NFT layer is a scene of its own with its own tests; the monkey keeps to the classic game.
        std::erase_if(view.controls, [](const bot::Control& c) { return c.NameHas("Wallet"); });
        if (roll < 35 && !view.controls.empty()) {
            const bot::Control& c = view.controls[static_cast<std::size_t>(Int(0, static_cast<int>(view.controls.size())))];
            return Tap(c.centre, Int(1, 30));
        }
        if (roll < 55 && view.cells.size() >= 2) {
            const auto& a = view.cells[static_cast<std::size_t>(Int(0, static_cast<int>(view.cells.size())))];
            const auto& b = view.cells[static_cast<std::size_t>(Int(0, static_cast<int>(view.cells.size())))];
            return Drag(a.centre, b.centre);
        }
        if (roll < 62) return Tap(Point(), Int(1, 20));
        if (roll < 66) return Drag(Point(), Point());
        if (roll < 82) return {Frames(Int(1, 200))};
        if (roll < 88 && !_ads) return {Frames(Int(1, 200))};  // no video ever plays: time passes
        if (roll < 88) {
            static constexpr const char* kOutcomes[] = {"watched", "clicked", "canceled", "unavailable"};
            nlohmann::json ad{{"cmd", "dev"}, {"action", "ad"}, {"next", kOutcomes[Int(0, 4)]}};
            if (Int(0, 4) == 0) ad["realtime"] = true;
            return {ad};
        }
        if (roll < 92) return {{{"cmd", "key"}, {"key", "back"}}};
        if (roll < 96)
            return {{{"cmd", "pause"}}, {{"cmd", "clock"}, {"advance_seconds", Int(1, 4 * 3600)}}, {{"cmd", "resume"}}};
        if (roll < 98) return {{{"cmd", "clock"}, {"advance_seconds", Int(1, 600)}}};
        return {{{"cmd", "restart"}}, Frames(80)};
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(_rng); }
    engine::Vec2 Point() {
        return {static_cast<float>(Int(0, static_cast<int>(HeadlessHost::kCanvasWidth) + 1)),
                static_cast<float>(Int(0, static_cast<int>(HeadlessHost::kCanvasHeight) + 1))};
    }
    static nlohmann::json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
    Atom Tap(engine::Vec2 at, int wait) {
        return {{{"cmd", "down"}, {"finger", 0}, {"at", At(at)}}, {{"cmd", "up"}, {"finger", 0}, {"at", At(at)}},
                Frames(wait)};
    }
    Atom Drag(engine::Vec2 a, engine::Vec2 b) {
        Atom atom{{{"cmd", "down"}, {"finger", 0}, {"at", At(a)}}};
        for (int i = 1; i <= 4; ++i) atom.push_back({{"cmd", "move"}, {"finger", 0}, {"at", At(a + (b - a) * (i / 4.f))}});
        atom.push_back({{"cmd", "up"}, {"finger", 0}});
        atom.push_back(Frames(Int(1, 20)));
        return atom;
    }

    std::mt19937_64 _rng;
    bool _ads;
    std::set<std::string> _probed;
    std::set<std::string> _probeTapped;
    int _probe = 0;
};

}  // namespace

MonkeyResult RunMonkey(const MonkeyOptions& options) {
    Folder data("monkey");
    HostOptions host = options.host;
    host.simulateAds = options.simulateAds;
    host.dataDir = data.path.string();
    MonkeyResult result;
    std::vector<Atom> atoms;
    {
        CheckedRun run(host, options.killEvery, options.stopOnTextFaults);
        Monkey monkey(host.seed, options.simulateAds);
        std::size_t index = 0;
        auto play = [&](const Atom& atom) -> bool {
            atoms.push_back(atom);
            for (const auto& c : atom) {
                if (auto v = run.Run(c, index++)) {
                    result.violation = v;
                    return false;
                }
                if (c.value("cmd", "") == "frames") result.seconds += c["n"].get<int>() * HeadlessHost::kFrameSeconds;
                else if (c.value("cmd", "") != "clock" && c.value("cmd", "") != "pause" && c.value("cmd", "") != "resume" &&
                         c.value("cmd", "") != "restart" && c.value("cmd", "") != "dev")
                    result.seconds += HeadlessHost::kFrameSeconds;
            }
            return true;
        };
        bool ok = options.start.empty() || play(options.start);
        ok = ok && play({{{"cmd", "frames"}, {"n", 80}}});
        while (ok && result.seconds < options.hours * 3600) ok = play(monkey.Next(run.Host().Scene()));
        if (ok)
            if (auto v = run.Kill(index)) result.violation = v;
        result.commands = index;
        result.textFaults = run.Checks().textFaults;
    }
    result.script = Flatten(atoms);
    if (result.violation && result.violation->rule != "script_refused") {
        HostOptions replay = options.host;
        replay.simulateAds = options.simulateAds;
        result.script = ShrinkScript(replay, result.script, result.violation->rule, options.shrinkSeconds);
    }
    return result;
}

std::optional<Violation> ReplayChecked(const HostOptions& options, const std::vector<nlohmann::json>& script,
                                       double killEvery) {
    Folder data("monkey-replay");
    HostOptions host = options;
    host.dataDir = data.path.string();
    CheckedRun run(host, killEvery);
    for (std::size_t i = 0; i < script.size(); ++i)
        if (auto v = run.Run(script[i], i)) return v;
    return run.Kill(script.size());
}

std::vector<Violation> TextFaultsOf(const HostOptions& options, const std::vector<nlohmann::json>& script) {
    Folder data("monkey-texts");
    HostOptions host = options;
    host.dataDir = data.path.string();
    CheckedRun run(host, 0, /*stopOnTextFaults=*/false);
    run.Checks().onlyTexts = true;
    for (std::size_t i = 0; i < script.size(); ++i) run.Run(script[i], i);
    return run.Checks().textFaults;
}

std::vector<nlohmann::json> ShrinkScript(const HostOptions& host, std::vector<nlohmann::json> script,
                                         const std::string& rule, double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    auto fails = [&](const std::vector<Atom>& atoms) {
        auto v = ReplayChecked(host, Flatten(atoms));
        return v && v->rule == rule;
    };
    std::vector<Atom> atoms = Atomise(script);
    // Nothing after the failing command matters.
    if (auto v = ReplayChecked(host, script); v && v->rule == rule) {
        std::vector<nlohmann::json> head(script.begin(), script.begin() + static_cast<long>(std::min(v->command + 1, script.size())));
        atoms = Atomise(head);
    } else {
        return script;  // it does not fail again the same way: keep it whole
    }
    std::size_t chunks = 2;
    while (atoms.size() >= 2 && Clock::now() < deadline) {
        std::size_t size = (atoms.size() + chunks - 1) / chunks;
        bool cut = false;
        for (std::size_t start = 0; start < atoms.size() && Clock::now() < deadline; start += size) {
            std::vector<Atom> rest(atoms.begin(), atoms.begin() + static_cast<long>(start));
            rest.insert(rest.end(), atoms.begin() + static_cast<long>(std::min(start + size, atoms.size())), atoms.end());
            if (!rest.empty() && fails(rest)) {
                atoms = std::move(rest);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (size <= 1) break;
            chunks = std::min(chunks * 2, atoms.size());
        }
    }
    // Shorter waits, where the failure does not need the whole of them.
    for (Atom& atom : atoms)
        for (auto& c : atom)
            while (Clock::now() < deadline && c.value("cmd", "") == "frames" && c["n"].get<int>() > 1) {
                int n = c["n"].get<int>();
                c["n"] = n / 2;
                if (!fails(atoms)) {
                    c["n"] = n;
                    break;
                }
            }
    return Flatten(atoms);
}

std::vector<nlohmann::json> ReadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw HostError("cannot open script " + path);
    std::vector<nlohmann::json> script;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            script.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::exception& e) {
            throw ScriptError(n, std::string("malformed JSON: ") + e.what());
        }
    }
    return script;
}

void WriteScript(const std::string& path, const std::vector<nlohmann::json>& script) {
    std::ofstream out(path);
    for (const auto& c : script) out << c.dump() << '\n';
    if (!out) throw HostError("cannot write " + path);
}

}  // namespace sim
