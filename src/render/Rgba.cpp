/*
 * Converts hues to colours and measures how far two colours stand apart in brightness.
 */
#include "render/Rgba.hpp"

namespace render {

Rgba Rgba::Hsv(float h, float s, float v, float alpha) {
    // Keeps the fraction only, so -0.25 becomes 0.75.
    h = h - std::floor(h);
    float hh = h * 6.0f;
    // A tiny negative hue can round to exactly 1 above; the modulo brings sector 6 back to 0.
    int sector = static_cast<int>(hh) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

float Rgba::RelativeLuminance() const {
    auto linear = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Rgba::Contrast(const Rgba& a, const Rgba& b) {
    const float la = a.RelativeLuminance(), lb = b.RelativeLuminance();
    // The 0.05 keeps the division finite against black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace render
