#pragma once

#include "render/Painter.hpp"

namespace render {

// The board's pictures: cells, level badges, boxes, the drop slider and the merge effects.
// Each fills the painter's whole bitmap.
class BoardArt {
public:
    static void Cell(Painter& p, bool glowing);
    static void Badge(Painter& p, int colour);  // colour index, taken mod 12
    static Rgba BadgeColour(int colour);
    static void Crate(Painter& p, bool shop);
    static void SliderTrack(Painter& p);
    static void SliderFill(Painter& p, bool green);
    static void Selection(Painter& p);
    static void MergeFlash(Painter& p);
    static void Shadow(Painter& p);
    static void Rays(Painter& p);
    static void Burst(Painter& p);
    static void Glow(Painter& p);
    // A soft cloud drifting over the background.
    static void Cloud(Painter& p);
    static void SoftCircle(Painter& p);
};

}  // namespace render
