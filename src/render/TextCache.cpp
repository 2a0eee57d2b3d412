/*
 * Keeps rasterised lines and finished layouts in two maps, so that drawing the same text again
 * costs one lookup. Layout calls LayOutText on a miss, which comes back into Get for its
 * measurements. Both stamp what they hand out with the current frame, and NextFrame erases by that
 * stamp, so a returned reference holds until its entry is dropped there.
 */
#include "render/TextCache.hpp"

#include <cstring>

namespace render {

namespace {
constexpr std::uint64_t kKeepFrames = 240;  // six seconds at 40 frames per second
constexpr std::size_t kSoftLimit = 512;

template <typename Map>
void DropUnused(Map& entries, std::uint64_t frame) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > kKeepFrames)
            it = entries.erase(it);
        else
            ++it;
    }
}

void AppendBits(std::string& key, float value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}
}  // namespace

const TextImage& TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text);
    // The last zero byte ends the text, since digits and the weight letter follow it: "A1" at size
    // 2 cannot share a key with "A" at size 12.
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

const TextLayout& TextCache::Layout(std::string_view text, float boxWidth, float boxHeight, float pixelSize,
                                    float minPixelSize, bool bold) {
    std::string key;
    key.reserve(text.size() + 20);
    key.append(text);
    key.push_back('\0');
    for (float v : {boxWidth, boxHeight, pixelSize, minPixelSize}) AppendBits(key, v);
    key.push_back(bold ? 'b' : 'r');
    auto it = _layouts.find(key);
    if (it == _layouts.end()) {
        TextLayout layout = LayOutText(*this, text, boxWidth, boxHeight, pixelSize, minPixelSize, bold);
        it = _layouts.emplace(std::move(key), Placed{std::move(layout), _frame}).first;
    }
    it->second.lastUsed = _frame;
    return it->second.layout;
}

void TextCache::NextFrame() {
    ++_frame;
    // Below the soft limit a sweep runs on every 64th frame; from 512 entries on, on every frame.
    if (_entries.size() + _layouts.size() < kSoftLimit && _frame % 64 != 0) return;
    DropUnused(_entries, _frame);
    DropUnused(_layouts, _frame);
}

}  // namespace render
