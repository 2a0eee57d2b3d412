#pragma once

#include <string>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The floating "+amount" label of one cell.
class CoinsProduce : public engine::Component {
public:
    // It starts over the minion's head, right of the level badge, and rises to the cell's top
    // edge as it fades: the whole flight stays inside the cell.
    static constexpr float kStartX = 29.f;
    static constexpr float kStartY = 40.f;
    static constexpr float kRise = 22.f;
    static constexpr float kBoxWidth = 102.f;
    static constexpr double kRiseSeconds = 1.5;
    static constexpr double kFadeSeconds = 0.5;

    engine::Node* label = nullptr;  // a text node inside the cell

    void DisplayProduceCoins(const std::string& s);
};
