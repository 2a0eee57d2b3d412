#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The hint finger for a new player who has stopped playing: while the best weapon is still of
// level index 8 or below, no golden finger trial runs, the tutorial is over, a cell is free and
// no panel is open, an idle time grows; after 5 s of it the finger shows (pointing at the drop
// slider). When any of these fails, or the player touches the screen, it hides and the time
// starts again.
class FingerHelper : public engine::SingletonBehaviour<FingerHelper> {
public:
    static constexpr double kShowAfterSeconds = 5.0;
    static constexpr int kHighestHintedLevel = 8;

    engine::Node* FingerGO = nullptr;
    double fingerTimer = 0;

    void Start() override;
    void Update() override;
    void ResetFingerTimer();

    bool Conditions() const;
    bool Shown() const;
};
