#pragma once

#include "render/Canvas.hpp"

namespace render {

// Where the reference canvas lands on the target: a uniform scale and an offset, centred with
// letterbox bars on the two sides that have room left over.
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    float refWidth = 720, refHeight = 1280;

    static Viewport Fit(int pixelWidth, int pixelHeight, float refWidth = 720, float refHeight = 1280);
    // For a window wider than the portrait 9:16 shape: the canvas grows sideways with it, up to a
    // tablet's 3:4, so that the screen's edges reach the window's; only a window wider than that
    // (or taller than 9:16) keeps bars, centred.
    static constexpr float kWidestCanvas = 960;
    static Viewport Widening(int pixelWidth, int pixelHeight, float minWidth = 720, float maxWidth = kWidestCanvas,
                             float refHeight = 1280);

    PixelRect Area() const { return {offsetX, offsetY, refWidth * scale, refHeight * scale}; }
    // Reference canvas (y up) to pixels (y down), and back.
    Affine ToPixels() const { return {scale, 0, 0, -scale, offsetX, offsetY + refHeight * scale}; }
    engine::Vec2 ToCanvas(float px, float py) const {
        return {(px - offsetX) / scale, refHeight - (py - offsetY) / scale};
    }
    engine::Vec2 ToPixel(engine::Vec2 p) const { return ToPixels().Apply(p); }
};

}  // namespace render
