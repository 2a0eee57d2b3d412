#pragma once

#include <string_view>

#include "render/Bitmap.hpp"

namespace render {

// A rendered line of text: coverage of the glyphs, as tall as the font's line.
struct TextImage {
    AlphaMask mask;
    int ascent = 0;  // baseline distance from the top of the mask
};

// Turns text into coverage masks. The desktop host implements it with SDL2_ttf and the system
// font; render itself stays free of any windowing library.
class FontRasteriser {
public:
    virtual ~FontRasteriser() = default;
    virtual TextImage Rasterise(std::string_view utf8, int pixelSize, bool bold) = 0;
};

}  // namespace render
