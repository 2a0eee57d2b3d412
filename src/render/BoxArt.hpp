#pragma once

#include "render/Painter.hpp"

namespace render {

// The boxes of the board's features, each a picture of its own so a player tells them apart at
// a glance: the coins box's golden chest, the mystery box's question mark, the gift's red
// present, the knives box's crossed blades, pick-a-box's green present. Each fills the
// painter's whole bitmap.
class BoxArt {
public:
    enum class Kind { CoinsChest, Mystery, Gift, Knives, PickABox };
    static void Box(Painter& p, Kind kind);
};

}  // namespace render
