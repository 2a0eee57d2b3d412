#pragma once

#include <string_view>

#include "engine/Geometry.hpp"
#include "engine/Node.hpp"
#include "render/Bitmap.hpp"

namespace render {

// A rectangle in pixels of the target, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
};

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend Affine operator*(const Affine& m, const Affine& n) {  // m after n
        return {m.a * n.a + m.c * n.b,        m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,        m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    bool AxisAligned() const;  // no rotation or shear
    // The pixel box holding the image of the rectangle from (x0, y0) to (x1, y1).
    PixelRect Bounds(float x0, float y0, float x1, float y1) const;
};

// How much of an image is shown (the node image's fill method and amount). Horizontal fills
// from the left, vertical from the bottom, radial clockwise from the top.
struct ImageFill {
    engine::FillMethod method = engine::FillMethod::None;
    float amount = 1;
};

// What the node renderer draws on. Colours are straight (not premultiplied) 0..1 values;
// images map their unit square (u right, v down) through `place` to pixels.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear(engine::Color color) = 0;
    virtual void FillRect(PixelRect rect, engine::Color color) = 0;
    virtual void FillRoundedRect(PixelRect rect, float radius, engine::Color color) = 0;
    virtual void DrawImage(const Bitmap& image, const Affine& place, engine::Color tint, ImageFill fill) = 0;
    // UTF-8 text in `box`, set by LayOutText: one line shrunk to fit the box's width when it would
    // overflow, but never below `minPixelSize`, where it wraps onto more lines instead; each line
    // aligned horizontally, the block of lines centred vertically.
    virtual void DrawText(std::string_view text, PixelRect box, float pixelSize, float minPixelSize,
                          engine::Color color, engine::TextAlign align, bool bold) = 0;

    // Clipping: drawing is limited to the intersection of every pushed rectangle.
    virtual void PushClip(PixelRect rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace render
