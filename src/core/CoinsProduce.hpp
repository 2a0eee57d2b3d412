#pragma once

#include <string>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The floating "+amount" label of one cell.
class CoinsProduce : public engine::Component {
public:
    // It starts over the minion's head, between the level badge and the cell's right edge, and
    // rises to the cell's top edge as it fades: the whole flight stays inside the cell whatever
    // its size (a tablet's cells are smaller), and only the longest amounts reach the rim of the
    // round badge (its box ends 63 from the cell's left).
    static constexpr float kBadgeClearance = 58.f;
    static constexpr float kPhoneCellWidth = 160.f;
    static constexpr float kStartY = 40.f;
    static constexpr float kRise = 22.f;
    // The label's centre from the cell's centre, and its box width on a cell that wide.
    static constexpr float kStartX = kBadgeClearance / 2;
    static constexpr float BoxWidthIn(float cellWidth) { return cellWidth - kBadgeClearance; }
    static constexpr float kBoxWidth = kPhoneCellWidth - kBadgeClearance;  // on a phone's cell
    static constexpr double kRiseSeconds = 1.5;
    static constexpr double kFadeSeconds = 0.5;

    engine::Node* label = nullptr;  // a text node inside the cell

    void DisplayProduceCoins(const std::string& s);
};
