#pragma once

#include "core/Listeners.hpp"
#include "engine/Scene.hpp"

// What the player does on the board and what the board does for them, for the features that
// count it (the achievements). Features join with a priority when they wake; the table is in
// docs/ARCHITECTURE.md ("Feature seams").
enum class BoardEvent {
    Merged = 0,         // two minions became one of the next level
    BoxOpened = 1,      // a box was tapped open
    MinionPickedUp = 2, // a finger picked a minion up
    CoinsProduced = 3,  // a production pass paid out with at least one minion on the board
};

class BoardEvents : public Listeners<BoardEvent> {
public:
    static BoardEvents& Of(engine::Scene& scene) { return scene.Seam<BoardEvents>(); }
};
