#pragma once

#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"
#include "bot/Hands.hpp"

namespace sim {

// A bot's finger on the headless host: every input becomes the script command a person would
// write for it, run through the script runner, and is kept when a record is asked for (the
// monkey's reproducers are such records).
class HostHands : public bot::Hands {
public:
    explicit HostHands(HeadlessHost& host, std::vector<nlohmann::json>* record = nullptr);

    engine::Scene& Scene() override { return _host.Scene(); }
    nlohmann::json Dump() override { return _host.Dump(); }
    // Runs a script command (and records it).
    void Run(const nlohmann::json& command);

protected:
    void DoDown(engine::Vec2 at) override;
    void DoMove(engine::Vec2 at) override;
    void DoUp(engine::Vec2 at) override;
    void DoBack() override;
    void DoFrames(int n) override;

private:
    HeadlessHost& _host;
    std::vector<nlohmann::json>* _record;
    std::ostringstream _sink;
    ScriptRunner _runner;
    int _line = 0;
};

}  // namespace sim
