/*
 * Recognises a downloaded picture by its leading bytes and takes its size from the header, without
 * decoding pixels. FromBytes tries PNG, then JPEG, and moves the data into the sprite only after
 * one has matched, since both readers look at it through a view.
 */
#include "nft/Sprite.hpp"

#include <cstdint>

namespace Vantor {

namespace {

// Reads a big-endian number: bytes 01 02 give 258. It checks no bounds, so callers test the size
// first.
std::uint32_t Big(std::string_view d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

bool PngSize(std::string_view d, int& w, int& h) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 8-byte signature, 4-byte chunk length and "IHDR" put the width at 16 and the height at
    // 20, hence at least 24 bytes.
    if (d.size() < 24 || d.substr(0, 8) != kSignature || d.substr(12, 4) != "IHDR") return false;
    std::uint32_t width = Big(d, 16, 4), height = Big(d, 20, 4);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// Walks the JPEG markers to the first start-of-frame, which holds the size.
bool JpegSize(std::string_view d, int& w, int& h) {
    if (d.size() < 4 || static_cast<unsigned char>(d[0]) != 0xFF ||
        static_cast<unsigned char>(d[1]) != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    while (at + 4 <= d.size()) {
        if (static_cast<unsigned char>(d[at]) != 0xFF) return false;
        unsigned marker = static_cast<unsigned char>(d[at + 1]);
        // Extra FF bytes may pad a marker; stepping by one lets the last FF pair with the marker
        // code.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        std::uint32_t length = Big(d, at + 2, 2);
        // C4, C8 and CC lie inside the range but do not start a frame.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > d.size()) return false;
            h = static_cast<int>(Big(d, at + 5, 2));
            w = static_cast<int>(Big(d, at + 7, 2));
            return w > 0 && h > 0;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to 20.
        at += 2 + length;
    }
    return false;
}

}  // namespace

std::optional<Sprite> Sprite::FromBytes(std::string url, std::string data, std::string* error) {
    Sprite sprite;
    if (PngSize(data, sprite.width, sprite.height)) {
        sprite.format = "png";
    } else if (JpegSize(data, sprite.width, sprite.height)) {
        sprite.format = "jpeg";
    } else {
        if (error) *error = "the answer is not a PNG or JPEG picture";
        return std::nullopt;
    }
    sprite.url = std::move(url);
    sprite.data = std::move(data);
    return sprite;
}

}  // namespace Vantor
