#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace scenes {

// A developer action refused for a reason the script's author can fix (missing argument, no
// such feature in this scene).
class DevError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DevAction {
    std::string name;
    std::string help;  // one line for --help
    std::function<void(engine::Scene&, const nlohmann::json& args)> run;
};

// Developer actions of the game's features (the host adds its own: set_pref, timescale, wipe).
const std::vector<DevAction>& GameDevActions();

// Game state for the headless dump: currencies, the board and the last unlocked level. Fields of
// features this scene does not have are null.
void DumpGameState(engine::Scene& scene, nlohmann::json& out);

// Node path of board cell `index`, when the scene has a board.
std::optional<std::string> CellNodePath(engine::Scene& scene, int index);

// Reads a required argument, refusing a missing or mistyped one with a DevError.
double RequireNumber(const nlohmann::json& args, const char* key);

}  // namespace scenes
