#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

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

// The commands, one line each, for --help.
const char* ScriptHelp();

}  // namespace sim
