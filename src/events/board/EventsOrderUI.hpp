#pragma once

#include <vector>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The event icons beside the board, kept together: whenever one shows or hides, the shown ones
// take the first places in their own order, so no gap is left where a hidden one would stand.
class EventsOrderUI : public engine::Component {
public:
    std::vector<engine::Node*> icons;  // in their order
    std::vector<float> places;         // the x of each place, first to last

    void Update() override;

private:
    void Arrange();
    std::vector<bool> _shown;
};
