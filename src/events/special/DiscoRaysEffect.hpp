#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handles.hpp"

namespace engine {
class Node;
}

namespace GameEvents {

// The disco bomb's two coloured rays over the screen: a new colour every 4 s while they run.
class DiscoRaysEffect : public engine::Component {
public:
    static constexpr double kColourPeriod = 4;
    static constexpr double kFadeOut = 1;

    engine::Node* ray1 = nullptr;
    engine::Node* ray2 = nullptr;
    std::vector<engine::Color> colors;

    // Shows the rays; after `seconds` (unless 0) they stop.
    void StartEffect(double seconds);
    void StopEffect();
    bool Running() const { return _running; }

private:
    void Colour();
    bool _running = false;
    engine::CallHandle _colours, _stop, _hide;
};

}  // namespace GameEvents
