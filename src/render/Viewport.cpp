/*
 * Works out how the reference canvas is scaled and centred in a window, sizes below one pixel
 * counting as one.
 */
#include "render/Viewport.hpp"

#include <algorithm>

namespace render {

Viewport Viewport::Fit(int pixelWidth, int pixelHeight, float refWidth, float refHeight) {
    Viewport v;
    v.refWidth = refWidth;
    v.refHeight = refHeight;
    float w = static_cast<float>(std::max(1, pixelWidth)), h = static_cast<float>(std::max(1, pixelHeight));
    v.scale = std::min(w / refWidth, h / refHeight);
    v.offsetX = (w - refWidth * v.scale) / 2;
    v.offsetY = (h - refHeight * v.scale) / 2;
    return v;
}

Viewport Viewport::Widening(int pixelWidth, int pixelHeight, float minWidth, float maxWidth, float refHeight) {
    const float w = static_cast<float>(std::max(1, pixelWidth)), h = static_cast<float>(std::max(1, pixelHeight));
    // With the defaults, 1600x1200 asks for about 1707 units and is clamped to 960, while
    // 1080x1920 gives exactly 720.
    return Fit(pixelWidth, pixelHeight, std::clamp(refHeight * w / h, minWidth, maxWidth), refHeight);
}

}  // namespace render
