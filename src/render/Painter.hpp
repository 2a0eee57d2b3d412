#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "render/Bitmap.hpp"
#include "render/Rgba.hpp"

namespace render {

struct P2 {
    float x = 0, y = 0;
};

// How a shape is coloured at a point of the bitmap (pixel units, y down).
using Shader = std::function<Rgba(float x, float y)>;

// Draws anti-aliased shapes onto a bitmap for the procedural sprites. Shapes are given by their
// signed distance (negative inside), so edges are smooth at any size. Coordinates are pixels of
// the target, y down; the painter's `unit` converts the sprites' own 0..1 layout to pixels.
class Painter {
public:
    explicit Painter(Bitmap& target) : _t(target) {}

    Bitmap& Target() { return _t; }
    float W() const { return static_cast<float>(_t.width); }
    float H() const { return static_cast<float>(_t.height); }

    // Fills where sdf < 0, blending `paint` over what is there; `soft` widens the edge (pixels),
    // which makes glows and shadows.
    template <typename Sdf>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, const Shader& paint, float soft = 0);
    template <typename Sdf>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Rgba color, float soft = 0) {
        Fill(x0, y0, x1, y1, sdf, [color](float, float) { return color; }, soft);
    }

    void Circle(P2 c, float r, Rgba color, float soft = 0);
    void Circle(P2 c, float r, const Shader& paint, float soft = 0);
    void Ring(P2 c, float r, float thickness, Rgba color, float soft = 0);
    void Ellipse(P2 c, float rx, float ry, Rgba color, float soft = 0);
    void Ellipse(P2 c, float rx, float ry, const Shader& paint, float soft = 0);
    void RoundRect(float x, float y, float w, float h, float radius, Rgba color, float soft = 0);
    void RoundRect(float x, float y, float w, float h, float radius, const Shader& paint, float soft = 0);
    void RoundRectOutline(float x, float y, float w, float h, float radius, float thickness, Rgba color);
    void Polygon(const std::vector<P2>& points, Rgba color, float soft = 0);
    void Polygon(const std::vector<P2>& points, const Shader& paint, float soft = 0);
    void PolygonOutline(const std::vector<P2>& points, float thickness, Rgba color);
    void EllipseRing(P2 c, float rx, float ry, float thickness, Rgba color);
    void Capsule(P2 a, P2 b, float r, Rgba color, float soft = 0);
    // An arc of a ring from angle a0 to a1 (radians, 0 = right, clockwise on screen).
    void Arc(P2 c, float r, float thickness, float a0, float a1, Rgba color);

    // Shape helpers: regular polygon and star outlines (rotation in radians, 0 = a point up).
    static std::vector<P2> RegularPolygon(P2 c, float r, int sides, float rotation = 0);
    static std::vector<P2> Star(P2 c, float outer, float inner, int points, float rotation = 0);

    // Shaders.
    static Shader Vertical(float y0, float y1, Rgba top, Rgba bottom);
    static Shader Radial(P2 c, float r, Rgba inner, Rgba outer);

    // Signed distances.
    static float SdCircle(float x, float y, P2 c, float r);
    static float SdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r);
    static float SdPolygon(float x, float y, const std::vector<P2>& v);
    static float SdSegment(float x, float y, P2 a, P2 b);
    static float SdEllipse(float x, float y, P2 c, float rx, float ry);  // first-order estimate

private:
    Bitmap& _t;
};

// A sprite's box: width, height, the shorter side and the centre, which every design scales by.
struct Frame {
    float w, h, s, cx, cy;
};

inline Frame FrameOf(const Painter& p) {
    float w = p.W(), h = p.H();
    return {w, h, std::min(w, h), w / 2, h / 2};
}

template <typename Sdf>
void Painter::Fill(float x0, float y0, float x1, float y1, Sdf sdf, const Shader& paint, float soft) {
    float pad = soft + 1.5f;
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - pad)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - pad)));
    int ix1 = std::min(_t.width, static_cast<int>(std::ceil(x1 + pad)));
    int iy1 = std::min(_t.height, static_cast<int>(std::ceil(y1 + pad)));
    float edge = 0.5f + soft;
    for (int y = iy0; y < iy1; ++y) {
        std::uint32_t* row = _t.Row(y);
        float py = static_cast<float>(y) + 0.5f;
        for (int x = ix0; x < ix1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float d = sdf(px, py);
            if (d >= edge) continue;
            float coverage = soft > 0 ? std::clamp((edge - d) / (2 * edge), 0.0f, 1.0f)
                                      : std::clamp(0.5f - d, 0.0f, 1.0f);
            if (soft > 0) coverage = coverage * coverage * (3 - 2 * coverage);  // smooth falloff
            row[x] = BlendOver(row[x], paint(px, py).Pixel(coverage));
        }
    }
}

}  // namespace render
