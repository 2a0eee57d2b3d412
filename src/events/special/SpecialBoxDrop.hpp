#pragma once

#include "events/GameEvent.hpp"

class Cell;
namespace engine {
class Scene;
}

namespace GameEvents {

class GameEventObject;

// Whether a box of this kind sits on the board (one that is being taken off does not count).
bool BoxOnBoard(engine::Scene& scene, EventType type);

// Takes a random free cell for a special box and marks it taken; nullptr when no cell is free,
// so the spawner tries again on its next attempt rather than giving up.
Cell* TakeCellForBox(engine::Scene& scene);

// Creates the box of this template in the cell, second in its drawing order, with the drop sound.
GameEventObject& PutBoxInCell(engine::Scene& scene, Cell& cell, const GameEvent& box, bool sound = true);

}  // namespace GameEvents
