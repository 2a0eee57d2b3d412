#pragma once

#include "core/Listeners.hpp"
#include "engine/Scene.hpp"

// When the game is loaded from the first edition's save file, the timed boxes start their timers
// again. They join with a priority when they wake (lower runs first); the table is in
// docs/ARCHITECTURE.md ("Feature seams").
class SaveFileLoads : public Listeners<> {
public:
    static SaveFileLoads& Of(engine::Scene& scene) { return scene.Seam<SaveFileLoads>(); }
};
