/*
 * Turns each finger, back-key and frame request into a JSON command and passes it through Run,
 * which records it if asked and then executes it.
 */
#include "HostHands.hpp"

#include <algorithm>

namespace sim {

namespace {

nlohmann::json Position(engine::Vec2 at) {
    // Controls at the canvas edge have centres on it; a finger never leaves the canvas.
    float x = std::clamp(at.x, 0.f, HeadlessHost::kCanvasWidth);
    float y = std::clamp(at.y, 0.f, HeadlessHost::kCanvasHeight);
    return nlohmann::json::array({x, y});
}

}  // namespace

HostHands::HostHands(HeadlessHost& host, std::vector<nlohmann::json>* record)
    : _host(host), _record(record), _runner(host, _sink) {}

void HostHands::Run(const nlohmann::json& command) {
    // Recording comes first, so a command that throws is still in the record. Frames of 5 then 3
    // become one line of 8, unless the sum would exceed kMaxFrames.
    if (_record) {
        // Runs of frames read as one line.
        if (command.value("cmd", "") == "frames" && !_record->empty() && _record->back().value("cmd", "") == "frames" &&
            _record->back()["n"].get<int>() + command["n"].get<int>() <= HeadlessHost::kMaxFrames)
            _record->back()["n"] = _record->back()["n"].get<int>() + command["n"].get<int>();
        else
            _record->push_back(command);
    }
    // Counts executed commands, so merged frames make it run ahead of the record's length.
    _runner.Execute(command, ++_line);
    // Drops the runner's output, which would otherwise pile up over a long run.
    _sink.str({});
}

void HostHands::DoDown(engine::Vec2 at) { Run({{"cmd", "down"}, {"finger", 0}, {"at", Position(at)}}); }
void HostHands::DoMove(engine::Vec2 at) { Run({{"cmd", "move"}, {"finger", 0}, {"at", Position(at)}}); }
void HostHands::DoUp(engine::Vec2 at) { Run({{"cmd", "up"}, {"finger", 0}, {"at", Position(at)}}); }
void HostHands::DoBack() { Run({{"cmd", "key"}, {"key", "back"}}); }
void HostHands::DoFrames(int n) { Run({{"cmd", "frames"}, {"n", n}}); }

}  // namespace sim
