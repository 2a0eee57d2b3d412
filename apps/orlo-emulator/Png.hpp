#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orlo {

// A plain 8-bit RGBA picture, rows top to bottom.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    Rgba(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    void Set(int x, int y, std::uint32_t rgba);
};

// The bytes of a PNG file holding the picture (zlib-compressed, no filtering).
std::string EncodePng(const Rgba& picture);

} // namespace orlo
