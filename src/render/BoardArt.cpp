/*
 * Paints the board's pictures as stacks of flat and shaded shapes, laid from back to front on the
 * painter it is given, so the order of the calls within a method decides what covers what. Sizes
 * are fractions of the bitmap, mostly through the Frame that FrameOf returns, so one recipe serves
 * different sizes. The methods keep no state between calls and may run in any order. Badge takes
 * its colour from BadgeColour, which reads the ArtPalette flag at that moment, so the palette's
 * Scope must already be open when a badge is painted.
 */
#include "render/BoardArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "render/ArtPalette.hpp"

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

// With a square frame of 100 the slot covers 5 to 95. The glow comes in two parts: a halo laid
// first, so that the slot covers its middle, and an outline with a warm light laid last, over the
// finished floor.
void BoardArt::Cell(Painter& p, bool glowing) {
    Frame f = FrameOf(p);
    float inset = f.s * 0.05f, radius = f.s * 0.2f;
    float x = inset, y = inset, w = f.w - 2 * inset, h = f.h - 2 * inset;
    if (glowing) {
        p.RoundRect(x, y, w, h, radius, Rgba::Hex(0xFFD447, 0.9f), f.s * 0.05f);
    }
    // A sunken slot: a dark rim, a deeper floor, a light lip along the bottom edge.
    p.RoundRect(x, y, w, h, radius, Rgba::Hex(0x1A1442, 0.78f));
    // The lip starts 0.05 lower than the rim and is 0.05 shorter, so both end on the same bottom
    // edge. The floor stops 0.045 above that edge and leaves a strip of the lip showing; at the
    // top the floor covers it.
    p.RoundRect(x + f.s * 0.02f, y + f.s * 0.05f, w - f.s * 0.04f, h - f.s * 0.05f, radius * 0.9f,
                Rgba::Hex(0x8C7BFF, 0.22f));
    float fl = f.s * 0.045f;
    p.RoundRect(x + fl, y + fl, w - 2 * fl, h - 2 * fl, radius * 0.8f,
                Painter::Vertical(y, y + h, Rgba::Hex(0x2E2470, 0.92f), Rgba::Hex(0x3D3290, 0.92f)));
    if (glowing) {
        p.RoundRectOutline(x, y, w, h, radius, f.s * 0.045f, Rgba::Hex(0xFFE27A));
        p.RoundRect(x + fl, y + fl, w - 2 * fl, h - 2 * fl, radius * 0.8f,
                    Painter::Radial({f.cx, f.cy}, f.s * 0.55f, Rgba::Hex(0xFFE9A0, 0.45f), Rgba::Hex(0xFFB300, 0.1f)));
    }
}

// Turns a colour index into a badge colour. The two tables run in parallel and need as many
// entries as the modulus below, or some indices would read past the end.
Rgba BoardArt::BadgeColour(int colour) {
    static const std::array<std::uint32_t, 12> kColours{
        0x9AA3B5,  // stone grey
        0x4CC76A,  // green
        0x3A9BF0,  // blue
        0xA45CF2,  // purple
        0xF2A33A,  // orange
        0xF0484E,  // red
        0x2EC9C3,  // teal
        0xF25CB8,  // pink
        0xD9C12B,  // gold
        0x6B6FF7,  // indigo
        0x8FD13A,  // lime
        0x3B3B4F,  // black
    };
    // The colour-blind palette: Okabe and Ito's eight colours, told apart with every common
    // colour blindness, then four of them darker; the badge's number tells the level as well.
    static const std::array<std::uint32_t, 12> kColourBlindColours{
        0x9AA3B5, 0x0072B2, 0xE69F00, 0x009E73, 0xCC79A7, 0xD55E00,
        0x56B4E9, 0x3B3B4F, 0xB8860B, 0x004C7A, 0x00664A, 0x8C3F00,
    };
    // The remainder of a negative number is negative in C++, so 12 is added and the remainder
    // taken again: -1 gives 11, 12 gives 0 and 25 gives 1. The sum cannot overflow, as the first
    // remainder lies between -11 and 11.
    int i = ((colour % 12) + 12) % 12;
    const auto& table = ArtPalette::ColourBlind() ? kColourBlindColours : kColours;
    return Rgba::Hex(table[static_cast<std::size_t>(i)]);
}

void BoardArt::Badge(Painter& p, int colour) {
    Frame f = FrameOf(p);
    Rgba c = BadgeColour(colour);
    float inset = f.s * 0.04f;
    float x = inset, y = inset, w = f.w - 2 * inset, h = f.h - 2 * inset;
    // Half the shorter side rounds the ends fully: a square badge looks like a disc, a wide one
    // like a pill.
    float r = std::min(w, h) * 0.5f;
    // The shadow ends at y + h while the white plate stops 0.03 short of it, so the shadow shows
    // only below the plate.
    p.RoundRect(x, y + f.s * 0.03f, w, h - f.s * 0.03f, r, Rgba{0, 0, 0, 0.35f}, f.s * 0.02f);
    p.RoundRect(x, y, w, h - f.s * 0.03f, r, Rgba::Hex(0xFFFFFF));
    // The width of the white border. The coloured face shrinks by it on each side and its radius
    // by the same amount, which keeps the border even around the corners.
    float b = f.s * 0.08f;
    p.RoundRect(x + b, y + b, w - 2 * b, h - 2 * b - f.s * 0.03f, r - b,
                Painter::Vertical(y, y + h, c.Lighter(0.25f), c.Darker(0.2f)));
    // Gloss over the upper half.
    p.RoundRect(x + b * 1.6f, y + b * 1.3f, w - 3.2f * b, (h - 2 * b) * 0.38f, (r - b) * 0.8f,
                Rgba{1, 1, 1, 0.28f});
}

void BoardArt::Crate(Painter& p, bool shop) {
    Frame f = FrameOf(p);
    // The body takes 0.86 of the frame and sits a little low to leave room for the bow. In a
    // square frame of 100 it is 86 wide with its top at 11, and the bow rises 0.12 of 86 above
    // that, to about 0.7, just inside the bitmap.
    float s = f.s * 0.86f;
    float x = f.cx - s / 2, y = f.cy - s / 2 + f.s * 0.04f;
    Rgba body = shop ? Rgba::Hex(0x8E4BE0) : Rgba::Hex(0xC9853F);
    Rgba ribbon = shop ? Rgba::Hex(0xFFD447) : Rgba::Hex(0xE8413C);
    Rgba outline = body.Darker(0.55f);
    float r = s * 0.12f;
    p.RoundRect(x, y + s * 0.04f, s, s * 0.96f, r, Rgba{0, 0, 0, 0.3f}, s * 0.03f);
    p.RoundRect(x, y, s, s, r, outline);
    float o = s * 0.04f;
    p.RoundRect(x + o, y + o, s - 2 * o, s - 2 * o, r * 0.8f,
                Painter::Vertical(y, y + s, body.Lighter(0.2f), body.Darker(0.15f)));
    // Planks on the front.
    for (int i = 1; i < 3; ++i) {
        // The two lines fall at 0.53 and 0.76 of the height, both below the lid, which ends at
        // 0.3.
        float py = y + s * (0.3f + 0.23f * static_cast<float>(i));
        p.Capsule({x + s * 0.1f, py}, {x + s * 0.9f, py}, s * 0.012f, body.Darker(0.3f).WithAlpha(0.6f));
    }
    // The lid.
    p.RoundRect(x - s * 0.03f, y, s * 1.06f, s * 0.3f, r, outline);
    // The lid's face ends one outline width above the lid's dark shape, which leaves a dark line
    // between lid and front.
    p.RoundRect(x, y + o * 0.6f, s, s * 0.3f - 1.6f * o, r * 0.8f,
                Painter::Vertical(y, y + s * 0.3f, body.Lighter(0.35f), body));
    // Ribbon and bow.
    p.RoundRect(f.cx - s * 0.09f, y, s * 0.18f, s, s * 0.03f, ribbon.Darker(0.35f));
    p.RoundRect(f.cx - s * 0.07f, y, s * 0.14f, s, s * 0.02f, ribbon);
    // The larger dark loops go down first so that they outline the bright ones; the knot then
    // covers the place where the loops meet.
    p.Ellipse({f.cx - s * 0.17f, y - s * 0.02f}, s * 0.16f, s * 0.1f, ribbon.Darker(0.35f));
    p.Ellipse({f.cx + s * 0.17f, y - s * 0.02f}, s * 0.16f, s * 0.1f, ribbon.Darker(0.35f));
    p.Ellipse({f.cx - s * 0.17f, y - s * 0.025f}, s * 0.13f, s * 0.075f, ribbon);
    p.Ellipse({f.cx + s * 0.17f, y - s * 0.025f}, s * 0.13f, s * 0.075f, ribbon);
    p.Circle({f.cx, y}, s * 0.07f, ribbon.Lighter(0.3f));
    if (shop) {
        // Spans 0.45 to 0.79 of the height, clear of the lid, and is painted after the ribbon so
        // that it lies on top of it.
        auto star = Painter::Star({f.cx, y + s * 0.62f}, s * 0.17f, s * 0.075f, 5);
        p.Polygon(star, Rgba::Hex(0xFFF1A8));
    }
    p.RoundRect(x + s * 0.08f, y + s * 0.36f, s * 0.12f, s * 0.45f, s * 0.05f, Rgba{1, 1, 1, 0.18f});
}

// The margins come from the height alone, so the ends keep their shape however long the bar is.
void BoardArt::SliderTrack(Painter& p) {
    Frame f = FrameOf(p);
    float r = f.h / 2;
    p.RoundRect(0, 0, f.w, f.h, r, Rgba::Hex(0x120D30, 0.85f));
    p.RoundRect(f.h * 0.12f, f.h * 0.18f, f.w - f.h * 0.24f, f.h * 0.64f, r * 0.7f, Rgba::Hex(0x2A2266, 0.9f));
}

// Inset by 0.12 of the height, the same as the track's groove at its ends. The shine is at least 1
// thick, a limit that takes over when the bar is less than 20 high.
void BoardArt::SliderFill(Painter& p, bool green) {
    Frame f = FrameOf(p);
    // Deep enough for the white timer and "LEVEL UP!" over them at 4.5:1.
    Rgba top = green ? Rgba::Hex(0x1E6E24) : Rgba::Hex(0xAC4A12);
    Rgba bottom = green ? Rgba::Hex(0x1A6420) : Rgba::Hex(0x92390A);
    float inset = f.h * 0.12f, r = (f.h - 2 * inset) / 2;
    p.RoundRect(inset, inset, f.w - 2 * inset, f.h - 2 * inset, r, Painter::Vertical(inset, f.h - inset, top, bottom));
    // A thin shine along the very top, above the letters.
    p.RoundRect(inset + r * 0.5f, inset + f.h * 0.02f, f.w - 2 * inset - r, std::max(1.0f, f.h * 0.05f), r * 0.2f,
                Rgba{1, 1, 1, 0.18f});
}

void BoardArt::Selection(Painter& p) {
    Frame f = FrameOf(p);
    float inset = f.s * 0.05f, radius = f.s * 0.2f;
    Rgba c = Rgba::Hex(0x7CFF8A);
    p.RoundRect(inset, inset, f.w - 2 * inset, f.h - 2 * inset, radius, c.WithAlpha(0.55f), f.s * 0.05f);
    p.RoundRect(inset * 2, inset * 2, f.w - 4 * inset, f.h - 4 * inset, radius * 0.85f, Rgba::Hex(0x2E2470, 0.85f));
    // The tint grows from the centre outwards, 0.05 to 0.35, so the middle of the cell stays dark
    // behind what stands on it.
    p.RoundRect(inset * 2, inset * 2, f.w - 4 * inset, f.h - 4 * inset, radius * 0.85f,
                Painter::Radial({f.cx, f.cy}, f.s * 0.6f, c.WithAlpha(0.05f), c.WithAlpha(0.35f)));
    p.RoundRectOutline(inset, inset, f.w - 2 * inset, f.h - 2 * inset, radius, f.s * 0.04f, c.Lighter(0.3f));
}

void BoardArt::MergeFlash(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    p.Circle(c, f.s * 0.5f, Painter::Radial(c, f.s * 0.5f, Rgba::Hex(0xFFFFFF, 0.95f), Rgba::Hex(0xFFD447, 0.0f)));
    // The turn of pi/8 is half the step between eight points, so these rays fall between those of
    // the four-pointed star painted next.
    p.Polygon(Painter::Star(c, f.s * 0.48f, f.s * 0.1f, 8, kPi / 8), Rgba::Hex(0xFFF6C8, 0.75f), f.s * 0.01f);
    p.Polygon(Painter::Star(c, f.s * 0.34f, f.s * 0.06f, 4), Rgba::Hex(0xFFFFFF, 0.95f), f.s * 0.01f);
    p.Circle(c, f.s * 0.12f, Rgba::Hex(0xFFFFFF), f.s * 0.04f);
}

void BoardArt::Shadow(Painter& p) {
    Frame f = FrameOf(p);
    p.Ellipse({f.cx, f.cy}, f.w * 0.38f, f.h * 0.26f, Rgba{0.02f, 0.0f, 0.08f, 0.45f}, f.s * 0.1f);
}

void BoardArt::Rays(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    float r = f.s * 0.5f;
    // The gradient is centred on the picture, not on a ray, so one shader serves all the rays and
    // each fades to nothing at its tip.
    Shader fade = Painter::Radial(c, r, Rgba::Hex(0xFFF2B0, 0.8f), Rgba::Hex(0xFFD447, 0.0f));
    for (int i = 0; i < 14; ++i) {
        // Each ray is half as wide as the step from one ray to the next, so rays and gaps are
        // equal: ray 1 runs from about 25.7 to 38.6 degrees.
        float a0 = 2 * kPi * static_cast<float>(i) / 14, a1 = a0 + kPi / 14;
        p.Polygon({c, {c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}},
                  fade);
    }
    p.Circle(c, r * 0.35f, Painter::Radial(c, r * 0.35f, Rgba::Hex(0xFFFFFF, 0.6f), Rgba::Hex(0xFFF2B0, 0)));
}

void BoardArt::Burst(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    p.Ring(c, f.s * 0.38f, f.s * 0.05f, Rgba::Hex(0xFFFFFF, 0.6f), f.s * 0.02f);
    for (int i = 0; i < 8; ++i) {
        // Sparkles stand 45 degrees apart, turned by 0.3 radians so that none lies on an axis. The
        // larger ones reach 0.4 + 0.09 = 0.49 of the frame, still inside its half.
        float a = 2 * kPi * static_cast<float>(i) / 8 + 0.3f;
        P2 q{c.x + f.s * 0.4f * std::cos(a), c.y + f.s * 0.4f * std::sin(a)};
        float size = f.s * (i % 2 ? 0.06f : 0.09f);
        p.Polygon(Painter::Star(q, size, size * 0.3f, 4), Rgba::Hex(0xFFF3A0));
    }
    p.Circle(c, f.s * 0.2f, Painter::Radial(c, f.s * 0.2f, Rgba::Hex(0xFFFFFF, 0.8f), Rgba::Hex(0xFFFFFF, 0)));
}

void BoardArt::Cloud(Painter& p) {
    // Width and height are used separately, so the cloud stretches with the bitmap. The middle
    // puff overlaps both others, and the overlaps look denser.
    const float w = p.W(), h = p.H();
    const Rgba puff = Rgba::Hex(0xB9B4E6, 0.16f);  // faint: the background's own light, never a surface
    p.Ellipse({w * 0.32f, h * 0.6f}, w * 0.22f, h * 0.3f, puff, h * 0.08f);
    p.Ellipse({w * 0.55f, h * 0.45f}, w * 0.28f, h * 0.38f, puff, h * 0.08f);
    p.Ellipse({w * 0.76f, h * 0.62f}, w * 0.2f, h * 0.26f, puff, h * 0.08f);
}

void BoardArt::Glow(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    // Opacity falls with the square of the distance left to the edge: halfway out t is 0.5 and
    // alpha 0.25. The clamp matters for points just outside the ellipse, where a negative t would
    // square to a positive alpha.
    p.Ellipse(c, f.w / 2, f.h / 2, [c, f](float x, float y) {
        float dx = (x - c.x) / (f.w / 2), dy = (y - c.y) / (f.h / 2);
        float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        return Rgba{1, 1, 1, t * t};
    });
}

void BoardArt::SoftCircle(Painter& p) {
    Frame f = FrameOf(p);
    // Only a ring is painted; its inside is left untouched.
    p.Ring({f.cx, f.cy}, f.s * 0.42f, f.s * 0.06f, Rgba{1, 1, 1, 0.8f}, f.s * 0.03f);
}

}  // namespace render
