/*
 * Plays JSON-lines scripts against a headless host and builds the help text that describes them. A
 * line is parsed, its "cmd" is looked up in one static table, and the matching entry reads its own
 * arguments and calls the host. The same table feeds the help, so a new entry is both runnable and
 * documented. The small readers at the top check an argument's presence and type before a host
 * call and refuse with a ScriptError naming the line. Refusals raised deeper, by the host or a
 * developer action, are turned into the same error around the call.
 */
#include "ScriptRunner.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "HeadlessHost.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/StateDump.hpp"

namespace sim {

namespace {

// Checks presence and type alone; limits such as the 0 to 86400 seconds of "advance" are not
// tested here, so a refusal over them has to come from the host.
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
    // The test is on the JSON type, not the value: 3 passes, but 3.0 is parsed as a floating-point
    // number and is refused.
    if (it == c.end() || !it->is_number_integer())
        throw ScriptError(line, std::string("\"") + key + "\" must be a whole number");
    // Narrowing first would let 4294967296 wrap to 0 and pass the range test, so an empty optional
    // is refused together with the values outside the range.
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
        // The edges count as on the canvas. The test runs on the doubles, before they are narrowed
        // to float.
        if (x < 0 || x > HeadlessHost::kCanvasWidth || y < 0 || y > HeadlessHost::kCanvasHeight)
            throw ScriptError(line, "\"at\" " + at.dump() + " lies off the 720 x 1280 canvas");
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    throw ScriptError(line, "\"at\" must be a node path or [x, y] on the 720 x 1280 canvas, not " + at.dump());
}

// For the commands that cannot do without "at". "up" calls Position itself, because there a
// missing "at" has a meaning.
engine::Vec2 RequirePosition(const HeadlessHost& host, const nlohmann::json& c, int line) {
    auto it = c.find("at");
    if (it == c.end()) throw ScriptError(line, "\"at\" must be a node path or [x, y] on the 720 x 1280 canvas");
    return Position(host, *it, line);
}

// A missing "nodes" gives an empty list, as does an empty array; a single string becomes a list of
// one.
std::vector<std::string> NodeSubtrees(const nlohmann::json& c, int line) {
    auto it = c.find("nodes");
    if (it == c.end()) return {};
    if (it->is_string()) return {it->get<std::string>()};
    std::vector<std::string> paths;
    if (it->is_array()) {
        for (const auto& path : *it) {
            // Stopping at the first entry that is not a string leaves `paths` shorter than the
            // array, and the size comparison below turns that into the refusal.
            if (!path.is_string()) break;
            paths.push_back(path.get<std::string>());
        }
        if (paths.size() == it->size()) return paths;
    }
    throw ScriptError(line, "\"nodes\" must be a node path or a list of node paths");
}

// `text` after a first column `lead`, wrapped at word boundaries onto lines indented to `column`.
void AppendWrapped(std::string& help, const std::string& lead, const std::string& text, std::size_t column) {
    constexpr std::size_t kWidth = 100;
    std::string line = lead;
    // At least one space must separate the lead from the text. With column 41 a lead of 40
    // characters still shares the line, while the 42 of the "drag" shape get a line to themselves
    // and the text starts on the next.
    if (line.size() + 1 > column) {
        help += line + '\n';
        line.clear();
    }
    line.resize(column, ' ');
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The first word of a line is placed however long it is; without that test an overlong
        // word would leave a line of bare indent above it.
        if (!first && line.size() + 1 + word.size() > kWidth) {
            help += line + '\n';
            line.assign(column, ' ');
            first = true;
        }
        if (!first) line += ' ';
        line += word;
        first = false;
        // Steps over the space. After the last word this lands past the end of the text, which
        // ends the loop.
        start = end + 1;
    }
    help += line + '\n';
}

}  // namespace

// Runs each command as soon as its line is parsed, so a bad line stops the script with the effects
// of the earlier lines already in the host.
void ScriptRunner::Run(std::istream& script) {
    std::string text;
    int line = 0;
    while (std::getline(script, text)) {
        ++line;
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // script. The "\r" makes an empty line of a CRLF script count as blank too.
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

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. Its entries capture nothing: host, output and line arrive with the context on each call,
// which lets several runners share it.
const std::vector<ScriptCommand>& ScriptCommands() {
    using Json = nlohmann::json;
    using Context = ScriptContext;
    constexpr int kLastFinger = HeadlessHost::kMaxFingers - 1;
    static const std::vector<ScriptCommand> commands{
        {"advance", R"("seconds":S)", "run frames until S seconds of real time have passed (0 <= S <= 86400)",
         [](const Context& x, const Json& c) { x.host.Advance(Number(c, "seconds", x.line)); }},
        {"frames", R"("n":N)", "run N frames of 1/40 s (0 <= N <= 3456000, a day)",
         [](const Context& x, const Json& c) { x.host.Frames(Integer(c, "n", x.line, 0, HeadlessHost::kMaxFrames)); }},
        {"tap", R"("node":"PATH")", "press and release at the node's centre (finger 0)",
         [](const Context& x, const Json& c) { x.host.Tap(Text(c, "node", x.line)); }},
        {"drag", R"("from":"PATH","to":"PATH")", "finger 0 dragged between two nodes' centres",
         [](const Context& x, const Json& c) { x.host.Drag(Text(c, "from", x.line), Text(c, "to", x.line)); }},
        {"drag_cell", R"("from":I,"to":J)", "the same between board cells I and J",
         [](const Context& x, const Json& c) {
             // Only the fit into an int is checked here; whether such cells exist is for the host
             // to say.
             x.host.DragCell(Integer(c, "from", x.line), Integer(c, "to", x.line));
         }},
        {"down", R"("finger":F,"at":POS)", "finger F (0..9) goes down at POS, then one frame",
         [](const Context& x, const Json& c) {
             x.host.PointerDown(Integer(c, "finger", x.line, 0, kLastFinger), RequirePosition(x.host, c, x.line));
         }},
        {"move", R"("finger":F,"at":POS)", "finger F moves to POS, then one frame",
         [](const Context& x, const Json& c) {
             x.host.PointerMove(Integer(c, "finger", x.line, 0, kLastFinger), RequirePosition(x.host, c, x.line));
         }},
        {"up", R"("finger":F)",
         "finger F lifts (where it is, or at \"at\":POS), then one frame; POS is a node path (its centre) or "
         "[x, y] on the 720 x 1280 canvas, origin bottom-left, y up",
         [](const Context& x, const Json& c) {
             // No "at" is passed on as nullopt, which means lifting where the finger is. An "at"
             // of null is not the same as none: it is found, and Position refuses it.
             int finger = Integer(c, "finger", x.line, 0, kLastFinger);
             auto at = c.find("at");
             x.host.PointerUp(finger, at == c.end() ? std::nullopt : std::optional(Position(x.host, *at, x.line)));
         }},
        {"key", R"("key":"back")", "a key press (\"back\" or \"any\")",
         [](const Context& x, const Json& c) { x.host.Key(Text(c, "key", x.line)); }},
        {"pause", "", "the app goes to the background; a paused game gets no frames while its wall clock goes on",
         [](const Context& x, const Json&) { x.host.Pause(); }},
        {"resume", "", "the app comes back from the background",
         [](const Context& x, const Json&) { x.host.Resume(); }},
        {"quit", "", "the app quits (the game saves); later frames do nothing",
         [](const Context& x, const Json&) { x.host.Quit(); }},
        {"restart", "", "quit, then start afresh on the same data folder and clock",
         [](const Context& x, const Json&) { x.host.Restart(); }},
        {"clock", R"("advance_seconds":S)", "move the wall clock without running frames",
         [](const Context& x, const Json& c) { x.host.ClockAdvance(Number(c, "advance_seconds", x.line)); }},
        {"dev", R"("action":A,...)", "a developer action with its arguments beside it (below)",
         [](const Context& x, const Json& c) { x.host.Dev(c); }},
        {"dump", "",
         "print the state as one JSON object on one line; with \"nodes\":\"PATH\" also what a player sees of "
         "PATH and every node below it (a list of paths is taken too)",
         [](const Context& x, const Json& c) {
             x.out << scenes::DumpLine(x.host.Dump(NodeSubtrees(c, x.line))) << '\n';
             // Flushed per dump, so a program reading the output through a pipe gets the answer
             // before the next command runs.
             x.out.flush();
         }},
    };
    return commands;
}

// Can be called without Run for commands that are already parsed; `line` serves only to label
// refusals.
void ScriptRunner::Execute(const nlohmann::json& c, int line) {
    if (!c.is_object()) throw ScriptError(line, "a command must be a JSON object");
    const std::string cmd = Text(c, "cmd", line);
    const auto& commands = ScriptCommands();
    auto command = std::find_if(commands.begin(), commands.end(), [&](const ScriptCommand& s) { return s.name == cmd; });
    if (command == commands.end()) throw ScriptError(line, "unknown command \"" + cmd + "\"");
    // A ScriptError from the argument readers matches none of these handlers and passes through,
    // which keeps its line from being prefixed twice. The other three kinds know no line and gain
    // it here.
    try {
        command->run(ScriptContext{_host, _out, line}, c);
    } catch (const HostError& e) {
        throw ScriptError(line, e.what());
    } catch (const scenes::DevError& e) {
        throw ScriptError(line, e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ScriptError(line, std::string("bad argument: ") + e.what());
    }
}

// Goes through the command table, then the host's developer actions, then the game's. For "quit"
// the shape comes out as {"cmd":"quit"}; the comma is added only where there are arguments.
std::string ScriptHelp() {
    std::string help = "Script commands (one JSON object per line; docs/HEADLESS.md has the whole contract):\n";
    for (const auto& command : ScriptCommands()) {
        std::string shape = "  {\"cmd\":\"" + command.name + "\"";
        if (!command.arguments.empty()) shape += "," + command.arguments;
        AppendWrapped(help, shape + "}", command.help, 41);
    }
    help += R"(Node paths start at the canvas root, e.g. "Canvas/TopBar/CoinsText". The game scene starts 1 s in:
advance 2 s before using the board. Dumps write NaN and the infinities as "NaN", "Infinity" and
"-Infinity". Bad input (malformed JSON, a number too large, a wrong type, a whole number out of
range, an unknown command, node or cell) stops the run with exit status 2 naming the line.
Developer actions of the host ({"cmd":"dev","action":A,...}):
)";
    // Column 24 after six spaces of indent leaves room for names of up to 17 characters beside
    // their text; a longer one gets its own line.
    for (const auto& action : HeadlessHost::DevActions()) AppendWrapped(help, "      " + action.name, action.help, 24);
    help += "Game developer actions:\n";
    for (const auto& action : scenes::GameDevActions()) AppendWrapped(help, "      " + action.name, action.help, 24);
    return help;
}

}  // namespace sim
