#pragma once

#include <array>
#include <string>

#include "engine/SingletonBehaviour.hpp"

// The twelve badge backgrounds; level index i uses image i mod 12.
class CellNumberColor : public engine::SingletonBehaviour<CellNumberColor> {
public:
    static constexpr int kColors = 12;
    std::array<std::string, kColors> sprites;  // badge_0 .. badge_11 unless the scene says else

    CellNumberColor();
    // A level whose block of twelve lies beyond the last level is logged as an error; the image
    // of level mod 12 is still answered, so a bad level never leaves a badge without a picture.
    const std::string& GetSprite(int level);
};
