#include "ScriptRunner.hpp"

#include "HeadlessHost.hpp"
#include "scenes/DevTools.hpp"

namespace sim {

namespace {

double Number(const nlohmann::json& c, const char* key, int line) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number())
        throw ScriptError(line, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

int Integer(const nlohmann::json& c, const char* key, int line) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer())
        throw ScriptError(line, std::string("\"") + key + "\" must be a whole number");
    return it->get<int>();
}

std::string Text(const nlohmann::json& c, const char* key, int line) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_string())
        throw ScriptError(line, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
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
        } catch (const nlohmann::json::parse_error& e) {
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
            _host.Frames(Integer(c, "n", line));
        } else if (cmd == "tap") {
            _host.Tap(Text(c, "node", line));
        } else if (cmd == "drag") {
            _host.Drag(Text(c, "from", line), Text(c, "to", line));
        } else if (cmd == "drag_cell") {
            _host.DragCell(Integer(c, "from", line), Integer(c, "to", line));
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
            _out << _host.Dump().dump() << '\n';
            _out.flush();
        } else {
            throw ScriptError(line, "unknown command \"" + cmd + "\"");
        }
    } catch (const HostError& e) {
        throw ScriptError(line, e.what());
    } catch (const scenes::DevError& e) {
        throw ScriptError(line, e.what());
    }
}

const char* ScriptHelp() {
    return R"(Script commands (one JSON object per line):
  {"cmd":"advance","seconds":S}          run frames until S seconds of real time have passed
  {"cmd":"frames","n":N}                 run N frames of 1/40 s
  {"cmd":"tap","node":"PATH"}            press and release at the node's centre
  {"cmd":"drag","from":"PATH","to":"PATH"}  one-finger drag between two nodes' centres
  {"cmd":"drag_cell","from":I,"to":J}    the same between board cells I and J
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
Node paths start at the canvas root, e.g. "Canvas/TopBar/Coins".
Bad input stops the run with exit status 2 and a message naming the line.)";
}

}  // namespace sim
