#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

class HeadlessHost;

// A script line the runner refused; the run stops with exit status 2.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("script line " + std::to_string(line) + ": " + message), _line(line) {}
    int Line() const { return _line; }

private:
    int _line;
};

// What a script command runs against: the host, the dump output and the line (for refusals).
struct ScriptContext {
    HeadlessHost& host;
    std::ostream& out;
    int line;
};

// One script command: {"cmd": name, arguments...}. The table drives both the runner and --help.
struct ScriptCommand {
    std::string name;
    std::string arguments;  // its required arguments as they follow "cmd" on the line, e.g. "node":"PATH"
    std::string help;       // for --help; wrapped there
    std::function<void(const ScriptContext&, const nlohmann::json& command)> run;
};

// Every script command, in the order --help lists them.
const std::vector<ScriptCommand>& ScriptCommands();

// Executes JSON-lines commands against a host; dumps go to `out`, one JSON object per line.
// Blank lines are skipped.
class ScriptRunner {
public:
    ScriptRunner(HeadlessHost& host, std::ostream& out) : _host(host), _out(out) {}

    void Run(std::istream& script);
    void Execute(const nlohmann::json& command, int line);

private:
    HeadlessHost& _host;
    std::ostream& _out;
};

// The commands and developer actions (the host's and the game's), for --help.
std::string ScriptHelp();

}  // namespace sim
