/*
 * Keeps rasterised lines under a key of text, size and weight, stamps them with the current frame
 * on each Get, and lets NextFrame drop stale ones.
 */
#include "render/TextCache.hpp"

namespace render {

namespace {
constexpr std::uint64_t kKeepFrames = 240;  // six seconds at 40 frames per second
constexpr std::size_t kSoftLimit = 512;
}  // namespace

const TextImage& TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text);
    key.push_back('\0');
    key.append(std::to_string(pixelSize));
    key.push_back(bold ? 'b' : 'r');
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        it = _entries.emplace(std::move(key), Entry{_font->Rasterise(text, pixelSize, bold), _frame}).first;
    }
    it->second.lastUsed = _frame;
    return it->second.image;
}

void TextCache::NextFrame() {
    ++_frame;
    // Below 512 lines the sweep runs only on every 64th frame. Above that it runs each frame, yet
    // recently used lines still stay.
    if (_entries.size() < kSoftLimit && _frame % 64 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUsed > kKeepFrames)
            it = _entries.erase(it);
        else
            ++it;
    }
}

}  // namespace render
