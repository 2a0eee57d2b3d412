#pragma once

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "engine/Log.hpp"
#include "render/BlockFont.hpp"
#include "render/FontRasteriser.hpp"

namespace desktop {

// Text through SDL2_ttf with the system's DejaVu Sans (regular and bold). When a font file
// cannot be opened the built-in dot font stands in, with one warning.
class SdlFont final : public render::FontRasteriser {
public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    SdlFont(engine::Log& log, std::string regular = kRegular, std::string bold = kBold);
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    render::TextImage Rasterise(std::string_view utf8, int pixelSize, bool bold) override;

private:
    TTF_Font* Font(int pixelSize, bool bold);

    engine::Log& _log;
    std::string _paths[2];
    bool _ready = false;
    bool _warned = false;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    render::BlockFont _fallback;
};

}  // namespace desktop
