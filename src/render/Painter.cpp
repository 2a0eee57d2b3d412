/*
 * Draws shapes by describing each as a signed distance, negative inside and zero on the edge. A
 * drawing method works out a bounding box, wraps the matching distance function in a lambda and
 * hands both to Fill with a colour or a shader. Outlines reuse the same distances by taking the
 * absolute value and subtracting half the thickness. The point builders feed the polygon methods,
 * and the gradient builders return shaders for any method that takes one.
 */
#include "render/Painter.hpp"

#include <numbers>

namespace render {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

float Painter::SdCircle(float x, float y, P2 c, float r) {
    return std::hypot(x - c.x, y - c.y) - r;
}

float Painter::SdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // A radius beyond half a side would turn the inner box inside out, so it is capped. With half
    // sizes 10 and 6 and radius 2, the centre gives qx = -8 and qy = -4, and the result is -4 - 2
    // = -6, the distance to the nearest side.
    r = std::min({r, hw, hh});
    float qx = std::fabs(x - cx) - (hw - r);
    float qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Painter::SdSegment(float x, float y, P2 a, P2 b) {
    float pax = x - a.x, pay = y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    // This is the squared length. When both ends coincide it is 0, and h = 0 then measures the
    // distance to that single point instead of dividing by zero.
    float len = bax * bax + bay * bay;
    float h = len > 0 ? std::clamp((pax * bax + pay * bay) / len, 0.0f, 1.0f) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h);
}

// Exact distance to a simple polygon, sign from the crossing number.
float Painter::SdPolygon(float x, float y, const std::vector<P2>& v) {
    std::size_t n = v.size();
    // Fewer than three corners enclose nothing, so every point counts as far outside.
    if (n < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    // j trails i by one and starts at the last corner, which closes the outline without repeating
    // the first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float len = ex * ex + ey * ey;
        float h = len > 0 ? std::clamp((wx * ex + wy * ey) / len, 0.0f, 1.0f) : 0.0f;
        float bx = wx - ex * h, by = wy - ey * h;
        // Squared distances are compared, so one square root at the end is enough.
        d = std::min(d, bx * bx + by * by);
        // One end of the edge is tested with >= and the other with <, so a ray through a shared
        // corner is not counted twice and level edges do not count. Each crossing flips the sign;
        // the winding direction does not matter.
        bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void Painter::Circle(P2 c, float r, Rgba color, float soft) {
    Fill(c.x - r, c.y - r, c.x + r, c.y + r, [=](float x, float y) { return SdCircle(x, y, c, r); }, color, soft);
}

void Painter::Circle(P2 c, float r, const Shader& paint, float soft) {
    Fill(c.x - r, c.y - r, c.x + r, c.y + r, [=](float x, float y) { return SdCircle(x, y, c, r); }, paint, soft);
}

void Painter::Ring(P2 c, float r, float thickness, Rgba color, float soft) {
    // r is the middle of the band, so the box has to reach half a thickness further.
    float ro = r + thickness / 2;
    Fill(c.x - ro, c.y - ro, c.x + ro, c.y + ro,
         [=](float x, float y) { return std::fabs(SdCircle(x, y, c, r)) - thickness / 2; }, color, soft);
}

// An ellipse distance good enough for drawing: the implicit function divided by its gradient,
// so the edge stays about one pixel wide.
float Painter::SdEllipse(float x, float y, P2 c, float rx, float ry) {
    float nx = (x - c.x) / rx, ny = (y - c.y) / ry;
    float k = std::hypot(nx, ny);
    // The centre has no gradient direction and would divide 0 by 0; the smaller radius is the true
    // depth there.
    if (k == 0) return -std::min(rx, ry);
    // Gradient length of the implicit function gives the first-order distance.
    float gx = nx / rx, gy = ny / ry;
    float g = std::hypot(gx, gy) / k;
    // With radii 10 and 5, a point 12 to the right has k = 1.2 and g = 0.1, giving 2, which is
    // exact on the axis. The radii must not be 0, as they divide above.
    return (k - 1) / std::max(g, 1e-6f);
}

void Painter::EllipseRing(P2 c, float rx, float ry, float thickness, Rgba color) {
    Fill(c.x - rx - thickness, c.y - ry - thickness, c.x + rx + thickness, c.y + ry + thickness,
         [=](float x, float y) { return std::fabs(SdEllipse(x, y, c, rx, ry)) - thickness / 2; }, color);
}

void Painter::Ellipse(P2 c, float rx, float ry, Rgba color, float soft) {
    Fill(c.x - rx, c.y - ry, c.x + rx, c.y + ry, [=](float x, float y) { return SdEllipse(x, y, c, rx, ry); },
         color, soft);
}

void Painter::Ellipse(P2 c, float rx, float ry, const Shader& paint, float soft) {
    Fill(c.x - rx, c.y - ry, c.x + rx, c.y + ry, [=](float x, float y) { return SdEllipse(x, y, c, rx, ry); },
         paint, soft);
}

void Painter::RoundRect(float x, float y, float w, float h, float radius, Rgba color, float soft) {
    float cx = x + w / 2, cy = y + h / 2;
    Fill(x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, cx, cy, w / 2, h / 2, radius); },
         color, soft);
}

void Painter::RoundRect(float x, float y, float w, float h, float radius, const Shader& paint, float soft) {
    float cx = x + w / 2, cy = y + h / 2;
    Fill(x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, cx, cy, w / 2, h / 2, radius); },
         paint, soft);
}

void Painter::RoundRectOutline(float x, float y, float w, float h, float radius, float thickness, Rgba color) {
    float cx = x + w / 2, cy = y + h / 2;
    Fill(x, y, x + w, y + h,
         [=](float px, float py) {
             // Shifting by half the thickness before taking the absolute value puts the whole band
             // inside the rectangle. For thickness 4, distances from -4 to 0 are painted, so the
             // box needs no margin.
             return std::fabs(SdRoundRect(px, py, cx, cy, w / 2, h / 2, radius) + thickness / 2) - thickness / 2;
         },
         color);
}

namespace {
void Bounds(const std::vector<P2>& v, float& x0, float& y0, float& x1, float& y1) {
    // Starting from an inverted box lets the first point set all four limits. An empty list leaves
    // it inverted.
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const P2& p : v) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
}
}  // namespace

void Painter::Polygon(const std::vector<P2>& points, Rgba color, float soft) {
    float x0, y0, x1, y1;
    Bounds(points, x0, y0, x1, y1);
    // The points are captured by reference to avoid a copy, so this function must not be kept
    // beyond the call.
    Fill(x0, y0, x1, y1, [&points](float x, float y) { return SdPolygon(x, y, points); }, color, soft);
}

void Painter::Polygon(const std::vector<P2>& points, const Shader& paint, float soft) {
    float x0, y0, x1, y1;
    Bounds(points, x0, y0, x1, y1);
    Fill(x0, y0, x1, y1, [&points](float x, float y) { return SdPolygon(x, y, points); }, paint, soft);
}

void Painter::PolygonOutline(const std::vector<P2>& points, float thickness, Rgba color) {
    float x0, y0, x1, y1;
    Bounds(points, x0, y0, x1, y1);
    // The band is centred on the edge, half of it outside, so the box has to grow beyond the
    // points.
    Fill(x0 - thickness, y0 - thickness, x1 + thickness, y1 + thickness,
         [&points, thickness](float x, float y) { return std::fabs(SdPolygon(x, y, points)) - thickness / 2; },
         color);
}

void Painter::Capsule(P2 a, P2 b, float r, Rgba color, float soft) {
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
         [=](float x, float y) { return SdSegment(x, y, a, b) - r; }, color, soft);
}

void Painter::Arc(P2 c, float r, float thickness, float a0, float a1, Rgba color) {
    P2 pa{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    P2 pb{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    // a1 must not be smaller than a0: with a negative span the test below fails everywhere and
    // only the two end caps remain.
    float span = a1 - a0;
    float ro = r + thickness;
    Fill(c.x - ro, c.y - ro, c.x + ro, c.y + ro,
         [=](float x, float y) {
             float ang = std::atan2(y - c.y, x - c.x) - a0;
             // Brings the angle into one turn counted from a0. For an arc from 1.05 pi to 1.95 pi,
             // straight up is -0.5 pi, which becomes -1.55 pi and then 0.45 pi, inside the span of
             // 0.9 pi.
             ang -= 2 * kPi * std::floor(ang / (2 * kPi));
             if (ang <= span) return std::fabs(SdCircle(x, y, c, r)) - thickness / 2;
             float d = std::min(std::hypot(x - pa.x, y - pa.y), std::hypot(x - pb.x, y - pb.y));
             return d - thickness / 2;  // round caps
         },
         color);
}

// Corner 0 points straight up when rotation is 0, so four sides give a diamond. A count of 0 or
// less returns an empty list.
std::vector<P2> Painter::RegularPolygon(P2 c, float r, int sides, float rotation) {
    std::vector<P2> v;
    for (int i = 0; i < sides; ++i) {
        float a = rotation - kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

std::vector<P2> Painter::Star(P2 c, float outer, float inner, int points, float rotation) {
    std::vector<P2> v;
    // Even steps are tips and odd ones notches, half a point apart: five points give ten corners
    // at 36 degrees.
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = rotation - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

Shader Painter::Vertical(float y0, float y1, Rgba top, Rgba bottom) {
    return [=](float, float y) {
        // If y1 is not below y0 there is no range to divide by, and the top colour is used
        // throughout.
        float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return top.Mix(bottom, t);
    };
}

Shader Painter::Radial(P2 c, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        // The colour stays at outer beyond r, and a radius of 0 or less gives outer everywhere.
        float t = r > 0 ? std::clamp(std::hypot(x - c.x, y - c.y) / r, 0.0f, 1.0f) : 1.0f;
        return inner.Mix(outer, t);
    };
}

}  // namespace render
