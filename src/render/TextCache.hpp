#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/FontRasteriser.hpp"
#include "render/TextLayout.hpp"

namespace render {

// Rendered text lines by (text, size, weight), so that a label costs one rasterisation until
// its text changes, and the layouts of texts in their boxes. Entries not used for a while are
// dropped.
class TextCache {
public:
    explicit TextCache(FontRasteriser& font) : _font(&font) {}

    const TextImage& Get(std::string_view text, int pixelSize, bool bold);
    // LayOutText with this cache's font, kept until the text, its box or its sizes change.
    const TextLayout& Layout(std::string_view text, float boxWidth, float boxHeight, float pixelSize,
                             float minPixelSize, bool bold);
    void NextFrame();  // ages the entries; drops those unused for many frames
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    struct Placed {
        TextLayout layout;
        std::uint64_t lastUsed = 0;
    };
    FontRasteriser* _font;
    std::unordered_map<std::string, Entry> _entries;
    std::unordered_map<std::string, Placed> _layouts;
    std::uint64_t _frame = 0;
};

}  // namespace render
