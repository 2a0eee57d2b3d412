#pragma once

#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace desktop {

// A script line the desktop game cannot run; the message names the line.
class DevScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Developer commands run by the desktop game as it plays (--dev-script): JSON lines in the
// headless host's form, a subset of its commands:
//   {"cmd":"advance","seconds":S}   let S seconds of play pass before the next line
//   {"cmd":"dev","action":A, ...}   a developer action (spawn, add_coins, ...)
//   {"cmd":"dump"}                  write the state file now
//   {"cmd":"quit"}                  quit as the close button does
// The whole script is read and checked before the game starts.
class DevScript {
public:
    struct Handlers {
        std::function<void(const nlohmann::json& command)> dev;
        std::function<void()> dump;
        std::function<void()> quit;
    };

    static DevScript Parse(std::istream& in);  // throws DevScriptError
    static const char* Help();

    // Runs every command that is due after `seconds` more of play. A failing developer action
    // throws DevScriptError naming its line.
    void Advance(double seconds, const Handlers& handlers);
    bool Finished() const { return _next >= _lines.size(); }

private:
    struct Line {
        int number = 0;
        nlohmann::json command;
    };
    std::vector<Line> _lines;
    std::size_t _next = 0;
    double _wait = 0;
};

}  // namespace desktop
