#pragma once

#include "render/FontRasteriser.hpp"

namespace render {

// A small built-in 5 x 7 dot font: capitals, digits and common signs (small letters are drawn
// as capitals). The fallback when no system font is available, and the font of the headless
// picture tests and the benchmark.
class BlockFont final : public FontRasteriser {
public:
    TextImage Rasterise(std::string_view utf8, int pixelSize, bool bold) override;
};

}  // namespace render
