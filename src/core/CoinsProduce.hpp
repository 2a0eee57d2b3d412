#pragma once

#include <string>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The floating "+amount" label of one cell.
class CoinsProduce : public engine::Component {
public:
    static constexpr float kStartX = 0.6491f;
    static constexpr float kStartY = -25.f;
    static constexpr float kRise = 30.f;
    static constexpr double kRiseSeconds = 1.5;
    static constexpr double kFadeSeconds = 0.5;

    engine::Node* label = nullptr;  // a text node inside the cell

    void DisplayProduceCoins(const std::string& s);
};
