#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/Bitmap.hpp"

namespace render {

// Every sprite of the game, painted from code at the size it is shown and kept until it has not
// been used for a while. A sprite is named by the scene (the node image's sprite text); the
// name chooses the picture:
//   minion_<L> / weapon_<L>        the minion of level index L (0..504), one design per level
//   cell, cell_glow                a board cell, normal and glowing
//   badge_<i> / cell_number_<i>    a level badge in colour i (0..11, wraps)
//   crate, box, crate_shop         a box that opens into a minion; the shop's golden box
//   slider_back, slider_orange, slider_green    the drop slider's track and its two fills
//   button[_green|_blue|_red|_orange|_yellow|_purple|_grey|_ok|_video], btn_*, buy_*   a button
//     face (gray, pressed and dark variants; a coin or gem word adds that icon)
//   switch_<what>_on / _off        a toggle switch (music, sound, notifications glyphs)
//   panel[_light], panel_window, panel_backdrop (a dimmer over the game), upgrade_row,
//   counter_frame, top_bar, game_background, splash_background
//   icon_coin, icon_gem, icon_star, icon_close, icon_settings, icon_lock, icon_ticket,
//   icon_hand, icon_check, icon_plus, notification, icon_upgrade_<speed|offline|tier|boost|...>
//   selected / highlight, fusion / merge_flash, shadow, rays, glow, circle, burst
// An icon word wins over "button" (button_close is the close icon, button_settings the gear).
// Names are matched by keywords, so "cell_glowing" or "MinionSprite_12" work as well. Any other
// name gets a plain tile of a colour derived from the name.
class ProceduralArt {
public:
    // The sprite at w x h pixels. A size that keeps changing (a scale tween) is served from a
    // nearby painted size until it settles; then the exact size is painted.
    const Bitmap& Get(std::string_view sprite, int w, int h);
    void NextFrame();  // ages the cache
    void Clear() { _cache.clear(); _requests.clear(); }
    std::size_t CacheSize() const { return _cache.size(); }

    // Paints a sprite without caching.
    static Bitmap Paint(std::string_view sprite, int w, int h);
    // The sprite names with a picture of their own (one example per family).
    static const std::vector<std::string>& KnownSprites();

private:
    struct Entry {
        Bitmap bitmap;
        std::uint64_t lastUsed = 0;
    };
    const Bitmap& Cached(const std::string& key, std::string_view sprite, int w, int h);

    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<std::string, int> _requests;  // exact sizes asked for but not painted yet
    std::uint64_t _frame = 0;
};

}  // namespace render
