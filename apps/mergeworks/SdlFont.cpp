/*
 * Renders text to alpha masks through SDL_ttf, opening each size and weight on first use and
 * keeping it until destruction. If the library did not start or no font file opens, Rasterise
 * passes the request to the built-in font, so callers need no separate path.
 */
#include "SdlFont.hpp"

#include <algorithm>

namespace desktop {

SdlFont::SdlFont(engine::Log& log, std::string regular, std::string bold)
    : _log(log), _paths{std::move(regular), std::move(bold)} {
    if (TTF_Init() != 0) {
        _log.Warning(std::string("Text: SDL_ttf did not start (") + TTF_GetError() + "); using the dot font");
        return;
    }
    _ready = true;
}

SdlFont::~SdlFont() {
    // Fonts have to be closed while SDL_ttf is still running, so this loop comes before TTF_Quit.
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_ready) TTF_Quit();
}

TTF_Font* SdlFont::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_paths[bold ? 1 : 0].c_str(), pixelSize);
    if (!font && bold) font = TTF_OpenFont(_paths[0].c_str(), pixelSize);  // regular will do
    if (!font && !_warned) {
        _warned = true;
        _log.Warning("Text: cannot open " + _paths[bold ? 1 : 0] + " (" + TTF_GetError() + "); using the dot font");
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so a missing file is not tried again for every piece of
    // text.
    _fonts[key] = font;
    return font;
}

render::TextImage SdlFont::Rasterise(std::string_view utf8, int pixelSize, bool bold) {
    // Only the SDL_ttf size is clamped to 4 to 400; the fallback gets the size as asked.
    TTF_Font* font = _ready ? Font(std::clamp(pixelSize, 4, 400), bold) : nullptr;
    if (!font) return _fallback.Rasterise(utf8, pixelSize, bold);
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return {};
    render::TextImage out;
    out.mask = render::AlphaMask(argb->w, argb->h);
    out.ascent = TTF_FontAscent(font);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad its rows beyond four bytes
        // per pixel.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            out.mask.alpha[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace desktop
