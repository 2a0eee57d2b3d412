#include "ScriptRunner.hpp"

#include <limits>
#include <optional>
#include <vector>

#include "HeadlessHost.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/StateDump.hpp"

namespace sim {

namespace {

double Number(const nlohmann::json& c, const char* key, int line) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number())
        throw ScriptError(line, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// A whole number within [min, max], checked before it is narrowed to an int.
int Integer(const nlohmann::json& c, const char* key, int line, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer())
        throw ScriptError(line, std::string("\"") + key + "\" must be a whole number");
    std::optional<int> value = scenes::AsInt(*it);
    if (!value || *value < min || *value > max)
        throw ScriptError(line, std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", not " + it->dump());
    return *value;
}

std::string Text(const nlohmann::json& c, const char* key, int line) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_string())
        throw ScriptError(line, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// A node path, or [x, y] on the reference canvas.
engine::Vec2 Position(const HeadlessHost& host, const nlohmann::json& at, int line) {
    if (at.is_string()) return host.NodeCentre(at.get<std::string>());
    if (at.is_array() && at.size() == 2 && at[0].is_number() && at[1].is_number()) {
        double x = at[0].get<double>(), y = at[1].get<double>();
        if (x < 0 || x > HeadlessHost::kCanvasWidth || y < 0 || y > HeadlessHost::kCanvasHeight)
            throw ScriptError(line, "\"at\" " + at.dump() + " lies off the 720 x 1280 canvas");
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    throw ScriptError(line, "\"at\" must be a node path or [x, y] on the 720 x 1280 canvas, not " + at.dump());
}

engine::Vec2 RequirePosition(const HeadlessHost& host, const nlohmann::json& c, int line) {
    auto it = c.find("at");
    if (it == c.end()) throw ScriptError(line, "\"at\" must be a node path or [x, y] on the 720 x 1280 canvas");
    return Position(host, *it, line);
}

std::vector<std::string> NodeSubtrees(const nlohmann::json& c, int line) {
    auto it = c.find("nodes");
    if (it == c.end()) return {};
    if (it->is_string()) return {it->get<std::string>()};
    std::vector<std::string> paths;
    if (it->is_array()) {
        for (const auto& path : *it) {
            if (!path.is_string()) break;
            paths.push_back(path.get<std::string>());
        }
        if (paths.size() == it->size()) return paths;
    }
    throw ScriptError(line, "\"nodes\" must be a node path or a list of node paths");
}

}  // namespace

void ScriptRunner::Run(std::istream& script) {
    std::string text;
    int line = 0;
    while (std::getline(script, text)) {
        ++line;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json command;
        try {
            command = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            // Syntax errors and numbers too large for a double alike.
            throw ScriptError(line, std::string("malformed JSON: ") + e.what());
        }
        Execute(command, line);
    }
}

void ScriptRunner::Execute(const nlohmann::json& c, int line) {
    if (!c.is_object()) throw ScriptError(line, "a command must be a JSON object");
    const std::string cmd = Text(c, "cmd", line);
    try {
        if (cmd == "advance") {
            _host.Advance(Number(c, "seconds", line));
        } else if (cmd == "frames") {
            _host.Frames(Integer(c, "n", line, 0, HeadlessHost::kMaxFrames));
        } else if (cmd == "tap") {
            _host.Tap(Text(c, "node", line));
        } else if (cmd == "drag") {
            _host.Drag(Text(c, "from", line), Text(c, "to", line));
        } else if (cmd == "drag_cell") {
            _host.DragCell(Integer(c, "from", line), Integer(c, "to", line));
        } else if (cmd == "down") {
            _host.PointerDown(Integer(c, "finger", line, 0, HeadlessHost::kMaxFingers - 1),
                              RequirePosition(_host, c, line));
        } else if (cmd == "move") {
            _host.PointerMove(Integer(c, "finger", line, 0, HeadlessHost::kMaxFingers - 1),
                              RequirePosition(_host, c, line));
        } else if (cmd == "up") {
            int finger = Integer(c, "finger", line, 0, HeadlessHost::kMaxFingers - 1);
            auto at = c.find("at");
            _host.PointerUp(finger, at == c.end() ? std::nullopt : std::optional(Position(_host, *at, line)));
        } else if (cmd == "key") {
            _host.Key(Text(c, "key", line));
        } else if (cmd == "pause") {
            _host.Pause();
        } else if (cmd == "resume") {
            _host.Resume();
        } else if (cmd == "quit") {
            _host.Quit();
        } else if (cmd == "restart") {
            _host.Restart();
        } else if (cmd == "clock") {
            _host.ClockAdvance(Number(c, "advance_seconds", line));
        } else if (cmd == "dev") {
            _host.Dev(c);
        } else if (cmd == "dump") {
            _out << scenes::DumpLine(_host.Dump(NodeSubtrees(c, line))) << '\n';
            _out.flush();
        } else {
            throw ScriptError(line, "unknown command \"" + cmd + "\"");
        }
    } catch (const HostError& e) {
        throw ScriptError(line, e.what());
    } catch (const scenes::DevError& e) {
        throw ScriptError(line, e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ScriptError(line, std::string("bad argument: ") + e.what());
    }
}

const char* ScriptHelp() {
    return R"(Script commands (one JSON object per line; docs/HEADLESS.md has the whole contract):
  {"cmd":"advance","seconds":S}          run frames until S seconds of real time have passed
                                         (0 <= S <= 86400)
  {"cmd":"frames","n":N}                 run N frames of 1/40 s (0 <= N <= 3456000, a day)
  {"cmd":"tap","node":"PATH"}            press and release at the node's centre (finger 0)
  {"cmd":"drag","from":"PATH","to":"PATH"}  finger 0 dragged between two nodes' centres
  {"cmd":"drag_cell","from":I,"to":J}    the same between board cells I and J
  {"cmd":"down","finger":F,"at":POS}     finger F (0..9) goes down at POS, then one frame
  {"cmd":"move","finger":F,"at":POS}     finger F moves to POS, then one frame
  {"cmd":"up","finger":F}                finger F lifts (where it is, or at "at":POS), then one
                                         frame; POS is a node path (its centre) or [x, y] on
                                         the 720 x 1280 canvas, origin bottom-left, y up
  {"cmd":"key","key":"back"}             a key press ("back" or "any")
  {"cmd":"pause"} {"cmd":"resume"} {"cmd":"quit"}  the host's notifications; a paused game gets
                                         no frames while its wall clock goes on
  {"cmd":"restart"}                      quit, then start afresh on the same data folder and clock
  {"cmd":"clock","advance_seconds":S}    move the wall clock without running frames
  {"cmd":"dev","action":A,...}           developer tools:
      set_pref  key + one of int, float, string
      timescale value
      wipe      delete the save
  {"cmd":"dump"}                         print the state as one JSON object on one line
  {"cmd":"dump","nodes":"PATH"}          the same, with "nodes": what a player sees of PATH and
                                         every node below it (a list of paths is taken too)
Node paths start at the canvas root, e.g. "Canvas/TopBar/CoinsText". The game scene starts 1 s in:
advance 2 s before using the board. Dumps write NaN and the infinities as "NaN", "Infinity" and
"-Infinity". Bad input (malformed JSON, a number too large, a wrong type, a whole number out of
range, an unknown command, node or cell) stops the run with exit status 2 naming the line.)";
}

}  // namespace sim
