#pragma once

#include "core/Listeners.hpp"
#include "engine/Scene.hpp"

// The three prestiges: gold (the weapons destroyed), tanks (stars) and the upgrade prestige.
enum class PrestigeKind { Gold, Tanks, Upgrades };

// The two moments other features hear of during a prestige: when its coins are taken, before
// the board is emptied, and when the run has been reset, just before the prestige is saved.
enum class PrestigeMoment { CoinsTaken, RunReset };

// Features that react to a prestige join with a priority when they wake (lower runs first); the
// table is in docs/ARCHITECTURE.md ("Feature seams").
class PrestigeListeners : public Listeners<PrestigeKind, PrestigeMoment> {
public:
    static PrestigeListeners& Of(engine::Scene& scene) { return scene.Seam<PrestigeListeners>(); }
};
