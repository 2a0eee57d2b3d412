#pragma once

#include <cstdint>
#include <vector>

namespace render {

// A picture of premultiplied RGBA pixels, 8 bits a channel, stored row by row from the top.
// Each pixel is one 32-bit word whose bytes in memory are R, G, B, A (SDL's RGBA32).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every pixel has alpha 255: a blit may copy instead of blend

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0u) {}

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Empty() const { return width <= 0 || height <= 0; }
    void UpdateOpaque();  // recomputes `opaque` from the pixels
};

// An 8-bit coverage mask (text).
struct AlphaMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    AlphaMask() = default;
    AlphaMask(int w, int h) : width(w), height(h), alpha(static_cast<std::size_t>(w) * h, 0) {}
    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

constexpr std::uint32_t PackPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t PixelR(std::uint32_t p) { return p & 0xFF; }
constexpr std::uint32_t PixelG(std::uint32_t p) { return (p >> 8) & 0xFF; }
constexpr std::uint32_t PixelB(std::uint32_t p) { return (p >> 16) & 0xFF; }
constexpr std::uint32_t PixelA(std::uint32_t p) { return p >> 24; }

}  // namespace render
