#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"

namespace engine {
class Scene;
}

namespace scenes {

// Every feature's developer actions are built from the same pieces (src/feature).
using feature::AsInt;
using feature::DevAction;
using feature::DevError;
using feature::MissingFeature;
using feature::OptionalBool;
using feature::Require;
using feature::RequireAmount;
using feature::RequireBool;
using feature::RequireInt;
using feature::RequireNumber;
namespace parts = feature::parts;

// Developer actions of the game's features (the host adds its own: set_pref, timescale, wipe).
const std::vector<DevAction>& GameDevActions();

// Game state for the headless dump: currencies, the board and the last unlocked level. Fields of
// features this scene does not have are null.
void DumpGameState(engine::Scene& scene, nlohmann::json& out);

bool HasBoard(engine::Scene& scene);
// Node path of board cell `index`, when the scene has a board.
std::optional<std::string> CellNodePath(engine::Scene& scene, int index);

}  // namespace scenes
