#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Scene.hpp"

// The features that run the game clock faster or raise the music's pitch while they run (the
// pinata, the disco bomb, the faster drop). One that ends its own speed-up asks whether another
// one still holds the clock or the pitch before it sets them back; a destroyed feature holds
// nothing. The list is in docs/ARCHITECTURE.md ("Feature seams").
class SpeedUps {
public:
    static SpeedUps& Of(engine::Scene& scene) { return scene.Seam<SpeedUps>(); }

    struct Holds {
        bool clock = false;  // the game's time scale
        bool pitch = false;  // the music's pitch
    };

    // `clockScale` is the game speed it holds while it runs (for one that holds the clock).
    void Register(const engine::Component& owner, std::string name, Holds holds, std::function<bool()> running,
                  std::function<float()> clockScale = [] { return 2.f; });

    // Whether a live feature other than `except` runs now and holds the clock (or the pitch).
    bool ClockHeld(engine::Scene& scene, std::string_view except) const;
    bool PitchHeld(engine::Scene& scene, std::string_view except) const;
    // The game speed the clock goes back to when `except` ends: the fastest that another running
    // feature holds, or 1.
    float ClockScaleWithout(engine::Scene& scene, std::string_view except) const;
    // The names of the speed-ups running now, in the order they registered.
    std::vector<std::string> Running(engine::Scene& scene) const;

private:
    struct Entry {
        engine::OwnerId owner;
        std::string name;
        Holds holds;
        std::function<bool()> running;
        std::function<float()> clockScale;
    };
    bool Held(engine::Scene& scene, std::string_view except, bool Holds::*what) const;
    std::vector<Entry> _entries;
};
