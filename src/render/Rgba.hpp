#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Geometry.hpp"
#include "render/Bitmap.hpp"

namespace render {

// A straight (not premultiplied) colour in 0..1, the working colour of the painters.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    static Rgba Hex(std::uint32_t rgb, float alpha = 1) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    static Rgba From(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
    // Hue, saturation and value in 0..1 (hue wraps).
    static Rgba Hsv(float h, float s, float v, float alpha = 1);

    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba Scaled(float k) const { return {r * k, g * k, b * k, a}; }  // darker below 1
    Rgba Lighter(float t) const { return Mix({1, 1, 1, a}, t); }   // towards white
    Rgba Darker(float t) const { return Mix({0, 0, 0, a}, t); }    // towards black
    Rgba Mix(const Rgba& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    float Luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    // The relative luminance of accessibility guidelines: of the linear (decoded sRGB) channels.
    float RelativeLuminance() const;
    // Their contrast ratio, from 1 (the same) to 21 (black and white); alpha is ignored.
    static float Contrast(const Rgba& a, const Rgba& b);

    // Premultiplied 8-bit pixel with an extra coverage factor.
    std::uint32_t Pixel(float coverage = 1) const {
        float al = std::clamp(a * coverage, 0.0f, 1.0f);
        auto q = [al](float c) {
            return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 1.0f) * al * 255.0f + 0.5f);
        };
        return PackPixel(q(r), q(g), q(b), static_cast<std::uint32_t>(al * 255.0f + 0.5f));
    }
};

// Source-over of a premultiplied pixel onto another.
inline std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t src) {
    std::uint32_t sa = PixelA(src);
    if (sa == 255) return src;
    if (sa == 0 && src == 0) return dst;
    std::uint32_t inv = 255 - sa;
    // Two channels at a time: red and blue, then green and alpha.
    std::uint32_t rb = (dst & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ga = ((dst >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    std::uint32_t out = rb | ga;
    // Adding the source cannot overflow a channel: src <= sa and dst * inv / 255 <= 255 - sa.
    return out + src;
}

// A premultiplied pixel scaled by k/255 (all four channels).
inline std::uint32_t ScalePixel(std::uint32_t p, std::uint32_t k) {
    if (k >= 255) return p;
    std::uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ga = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ga;
}

}  // namespace render
