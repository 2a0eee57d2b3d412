#pragma once

#include "render/Painter.hpp"

namespace render {

// Pictures that show a reward with the very icon of its currency, so a gem is the same gem on the
// top bar, in the storm, on the pinata's card and on the gems upgrade, and a running x2 boost
// keeps its coins inside the glow. Each fills the painter's whole bitmap.
class RewardArt {
public:
    static void GemCard(Painter& p);         // the pinata's gems card, face up
    static void GemUpgradeIcon(Painter& p);  // the round icon of the gems upgrade
    static void X2CoinsGlow(Painter& p);     // the x2 boost's icon while it runs
};

}  // namespace render
