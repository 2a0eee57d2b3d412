#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "render/Bitmap.hpp"

namespace render {

// Every sprite of the game, painted from code at the size it is shown and kept until it has not
// been used for a while. A sprite is chosen by its exact name (the node image's sprite text):
// a table declares every name the scenes show, and two families carry a number:
//   minion_<L>   the minion of level index L (0..kLastMinionIndex), one design per level
//   badge_<i>    a level badge in colour i (wraps every 12)
// A name nobody declared is drawn as a loud placeholder and logged once (when a log is set).
class ProceduralArt {
public:
    // The sprite at w x h pixels. A size that keeps changing (a scale tween) is served from a
    // nearby painted size until it settles; then the exact size is painted.
    const Bitmap& Get(std::string_view sprite, int w, int h);
    // A decoded outside picture (a downloaded token picture) scaled to w x h, kept the same way
    // as the painted sprites: scaled once per size it is shown at, not once per frame.
    const Bitmap& Get(const std::shared_ptr<const engine::Picture>& picture, int w, int h);
    void NextFrame();  // ages the cache
    void Clear() { _cache.clear(); _requests.clear(); }
    std::size_t CacheSize() const { return _cache.size(); }

    // Paints a sprite without caching.
    static Bitmap Paint(std::string_view sprite, int w, int h);
    // Scales a picture to w x h (each pixel the average of the pixels it covers), premultiplied.
    static Bitmap Scale(const engine::Picture& picture, int w, int h);
    // Whether the name has a picture of its own.
    static bool Declared(std::string_view sprite);
    // The declared names, with the first and last of each numbered family.
    static const std::vector<std::string>& KnownSprites();

    void SetLog(engine::Log* log) { _log = log; }
    // The colour-blind-safe palette for every sprite painted from now on (the kept ones are
    // painted again).
    void SetColourBlind(bool colourBlind) {
        if (colourBlind == _colourBlind) return;
        _colourBlind = colourBlind;
        _cache.clear();
    }

private:
    struct Entry {
        Bitmap bitmap;
        std::uint64_t lastUsed = 0;
        std::shared_ptr<const engine::Picture> picture;  // kept while its bitmap is, so its key stays its own
    };
    template <class Make>
    const Bitmap& Lookup(std::string_view name, int w, int h, const Make& make);

    std::unordered_map<std::string, Entry> _cache;
    std::unordered_map<std::string, int> _requests;  // exact sizes asked for but not painted yet
    std::uint64_t _frame = 0;
    engine::Log* _log = nullptr;
    bool _colourBlind = false;
    std::set<std::string, std::less<>> _unknown;  // names already logged
};

}  // namespace render
