/*
 * Passes text to and from SDL's clipboard, copying what SDL returns into a string and freeing
 * SDL's buffer afterwards.
 */
#include "SdlClipboard.hpp"

#include <SDL.h>



bool SdlClipboard::SetText(std::string_view text) {
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::optional<std::string> SdlClipboard::GetText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out(text);
    SDL_free(text);
    return out;
}


