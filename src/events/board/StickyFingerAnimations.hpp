#pragma once

#include <cstdint>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The golden finger's demonstration on its start panel, repeating while the panel shows:
//   1 s still; the finger comes, the tap mark shows, the fill is empty, the counter at 10;
//   eleven taps, 0.15 s apart: the counter shows, the fill grows a tenth, the box jumps, a click;
//   then the box rests, the fill empties, a box drops (its sound), the mark and counter go;
//   0.4 s still, and again.
class StickyFingerAnimations : public engine::Component {
public:
    static constexpr double kFirstWait = 1.0;
    static constexpr double kTapSeconds = 0.15;
    static constexpr double kRestSeconds = 0.4;
    static constexpr int kTaps = 11;

    engine::Node* FingerAnimator = nullptr;
    engine::Node* TimerText = nullptr;
    engine::Node* TapGO = nullptr;
    engine::Node* BoxAnimator = nullptr;
    engine::Node* ClickerImg = nullptr;  // its fill shows the taps

    void Update() override;

    int Counter() const { return _counter; }

private:
    void Restart();
    void Tap();
    void Drop();

    std::int64_t _lastFrame = -2;
    double _wait = kFirstWait;
    int _tapsDone = -1;  // -1: the first wait
    int _counter = 10;
};
