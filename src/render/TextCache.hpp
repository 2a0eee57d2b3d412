#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/FontRasteriser.hpp"

namespace render {

// Rendered text lines by (text, size, weight), so that a label costs one rasterisation until
// its text changes. Lines not used for a while are dropped.
class TextCache {
public:
    explicit TextCache(FontRasteriser& font) : _font(&font) {}

    const TextImage& Get(std::string_view text, int pixelSize, bool bold);
    void NextFrame();  // ages the entries; drops those unused for many frames
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    FontRasteriser* _font;
    std::unordered_map<std::string, Entry> _entries;
    std::uint64_t _frame = 0;
};

}  // namespace render
