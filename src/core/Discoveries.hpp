#pragma once

#include "core/Listeners.hpp"
#include "engine/Scene.hpp"

// What the game does when the screen of a newly discovered minion closes. Features join with a
// priority when they wake and receive the level index of the new minion; the order the close-out
// runs them in is the table in docs/ARCHITECTURE.md ("Feature seams").
class Discoveries : public Listeners<int> {
public:
    static Discoveries& Of(engine::Scene& scene) { return scene.Seam<Discoveries>(); }

    // The core's own notice of the discovery (its analytics event and its sound): features that
    // react before it take a lower priority, those after it a higher one.
    static constexpr int kCoreNotice = 700;
};
