#pragma once

namespace render {

class Painter;

// Pictures of the minigames: the pinata as it cracks, the reward cards, knives and their cut
// halves, the slash over a hit fighter, confetti and the closed gift boxes.
class MinigameArt {
public:
    static void Pinata(Painter& p, int taps);  // taps 0..6: more cracks each
    static void PinataHead(Painter& p);
    static void Card(Painter& p, int face);    // 0 back, 1 gems, 2 speed, 3 a plain front
    static void Knife(Painter& p, int half);   // 0 whole, 1 and 2 the two cut halves
    static void Slice(Painter& p);
    static void Confetti(Painter& p);
    static void DeadMinion(Painter& p);        // a grey cross laid over the fallen fighter
};

}  // namespace render
