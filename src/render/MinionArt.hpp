#pragma once

#include <string>

#include "rules/MinionLevels.hpp"
#include "render/Painter.hpp"

namespace render {

// The minion pictures: one design per level index of the level table, derived from the level alone. The
// colour walks round the colour wheel by the golden angle so neighbouring levels never look
// alike; the body shape, eyes, mouth and head piece cycle at different rates; and ornaments
// join as the level grows (spots from 8, a head piece from 15, a belly from 40, spikes from 60,
// stripes from 100, a halo from 120, orbiting gems from 180, a glow from 200, a crown from 250,
// rays from 330, sparkles from 420, a golden rim from 450, a rainbow at the top level).
class MinionArt {
public:
    static constexpr int kLevels = kMinionLevels;

    struct Design {
        int level = 0;
        float hue = 0;
        int body = 0;   // 0 round, 1 rounded square, 2 polygon, 3 onion, 4 flower, 5 soft star
        int sides = 0;  // corners of the polygon, bumps of the flower, points of the star
        int eyes = 0;   // 0 round, 1 happy, 2 one big eye, 3 determined
        int mouth = 0;  // 0 smile, 1 open, 2 fangs
        int head = -1;  // -1 none, 0 horns, 1 ears, 2 antennae
        int ornaments = 0;  // how many of the level-gated ornaments it carries

        std::string Signature() const;  // a text that tells designs apart
    };

    static Design DesignOf(int level);  // levels outside the table are clamped
    static void Paint(Painter& p, int level);
};

}  // namespace render
