/*
 * Turns a stream of JSON lines into timed commands and plays them back as the game runs. Parse
 * checks the form of each line before anything is stored, so Advance can read the fields without
 * testing them again. The host passes elapsed play time to Advance, which counts down one shared
 * wait and calls the host's handlers in script order.
 */
#include "DevScript.hpp"

#include <cmath>

namespace desktop {

namespace {

std::string At(int line, const std::string& what) { return "dev script line " + std::to_string(line) + ": " + what; }

}  // namespace

const char* DevScript::Help() {
    return "Dev script (--dev-script FILE), one JSON command per line:\n"
           "  {\"cmd\":\"advance\",\"seconds\":S}   let S seconds of play pass\n"
           "  {\"cmd\":\"dev\",\"action\":A,...}    a developer action, as in mergeworks-sim\n"
           "  {\"cmd\":\"dump\"}                   write the --state-file now\n"
           "  {\"cmd\":\"quit\"}                   quit the game\n";
}

DevScript DevScript::Parse(std::istream& in) {
    DevScript script;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Blank lines are skipped but still counted, so the numbers in error messages match the
        // file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json command = nlohmann::json::parse(text, nullptr, false);
        if (command.is_discarded() || !command.is_object()) throw DevScriptError(At(number, "not a JSON object"));
        auto cmd = command.find("cmd");
        if (cmd == command.end() || !cmd->is_string()) throw DevScriptError(At(number, "needs a \"cmd\" text"));
        const std::string name = cmd->get<std::string>();
        if (name == "advance") {
            auto s = command.find("seconds");
            // Writing the test as a negated >= also refuses NaN, which no comparison accepts.
            if (s == command.end() || !s->is_number() || !(s->get<double>() >= 0) || !std::isfinite(s->get<double>()))
                throw DevScriptError(At(number, "advance needs \"seconds\" of at least 0"));
        } else if (name == "dev") {
            auto a = command.find("action");
            if (a == command.end() || !a->is_string()) throw DevScriptError(At(number, "dev needs an \"action\" text"));
        } else if (name != "dump" && name != "quit") {
            throw DevScriptError(At(number, "unknown command \"" + name + "\" (advance, dev, dump, quit)"));
        }
        script._lines.push_back({number, std::move(command)});
    }
    return script;
}

void DevScript::Advance(double seconds, const Handlers& handlers) {
    _wait -= seconds;
    // The small tolerance lets a wait end on its intended frame even when repeated subtraction
    // leaves a tiny positive remainder.
    while (_next < _lines.size() && _wait <= 1e-9) {
        const Line& line = _lines[_next++];
        const std::string name = line.command["cmd"].get<std::string>();
        try {
            if (name == "advance") {
                // Adding keeps any overshoot. With frames of 0.025 s, a wait of 0.06 ends on the
                // third frame at -0.015, so a following wait of 0.1 starts at 0.085.
                _wait += line.command["seconds"].get<double>();
            } else if (name == "dev") {
                if (handlers.dev) handlers.dev(line.command);
            } else if (name == "dump") {
                if (handlers.dump) handlers.dump();
            } else if (name == "quit") {
                if (handlers.quit) handlers.quit();
                _next = _lines.size();
            }
        } catch (const DevScriptError&) {
            // This error is passed on as it is; the handler below would put a second line number
            // in front of it.
            throw;
        } catch (const std::exception& e) {
            throw DevScriptError(At(line.number, e.what()));
        }
    }
    if (_wait < 0) _wait = 0;
}

}  // namespace desktop
