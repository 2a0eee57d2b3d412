#pragma once

#include "render/FontRasteriser.hpp"

namespace web {

// Text drawn by the browser's own 2D canvas in its sans-serif font (DejaVu Sans where the
// system has it, as on the desktop), handed to the renderer as coverage masks.
class WebFont final : public render::FontRasteriser {
public:
    render::TextImage Rasterise(std::string_view utf8, int pixelSize, bool bold) override;
};

}  // namespace web
