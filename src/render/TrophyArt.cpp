/*
 * Paints the trophy and panel pictures from plain shapes, with every offset a fraction of the
 * frame's unit s, so that one drawing serves all bitmap sizes. Shapes are laid back to front and
 * later ones cover the seams of earlier ones, so the order of calls is part of the picture. The
 * numbers in the comments below take s as 100 and the centre as 50, 50.
 */
#include "render/TrophyArt.hpp"

#include <vector>

namespace render {

namespace {

struct Shades {
    Rgba dark, mid, light;
};

// Gold leaves the switch by its break and gets the return at the end, as would a value outside the
// enum.
Shades ShadesOf(TrophyArt::Metal metal) {
    switch (metal) {
        case TrophyArt::Metal::Bronze: return {Rgba::Hex(0x7A3F12), Rgba::Hex(0xC0712F), Rgba::Hex(0xF0B07A)};
        case TrophyArt::Metal::Silver: return {Rgba::Hex(0x5E6670), Rgba::Hex(0xA9B3BE), Rgba::Hex(0xF2F6FA)};
        case TrophyArt::Metal::Gold: break;
    }
    return {Rgba::Hex(0x9A5A08), Rgba::Hex(0xF5A623), Rgba::Hex(0xFFF08A)};
}

}  // namespace

void TrophyArt::Cup(Painter& p, Metal metal) {
    const Frame f = FrameOf(p);
    const Shades c = ShadesOf(metal);
    const float s = f.s;
    const float top = f.cy - s * 0.38f, bowl = s * 0.3f;
    // Handles, then the bowl, the stem and the foot.
    p.Ring({f.cx - bowl * 0.95f, top + s * 0.14f}, s * 0.12f, s * 0.05f, c.dark);
    p.Ring({f.cx + bowl * 0.95f, top + s * 0.14f}, s * 0.12f, s * 0.05f, c.dark);
    // The corners run clockwise from the top left; the fill and the outline share them, so they
    // must change together.
    std::vector<P2> body{{f.cx - bowl, top}, {f.cx + bowl, top}, {f.cx + bowl * 0.8f, top + s * 0.3f},
                         {f.cx + s * 0.08f, top + s * 0.46f}, {f.cx - s * 0.08f, top + s * 0.46f},
                         {f.cx - bowl * 0.8f, top + s * 0.3f}};
    p.Polygon(body, Painter::Vertical(top, top + s * 0.46f, c.light, c.mid));
    p.PolygonOutline(body, s * 0.025f, c.dark);
    // The stem starts at 57, one unit above the bowl's bottom at 58, and ends at 73, one unit
    // inside the foot, so no gap opens between the parts.
    p.RoundRect(f.cx - s * 0.05f, top + s * 0.45f, s * 0.1f, s * 0.16f, s * 0.02f, c.mid);
    p.RoundRect(f.cx - s * 0.22f, top + s * 0.6f, s * 0.44f, s * 0.12f, s * 0.03f, c.dark);
    p.RoundRect(f.cx - s * 0.19f, top + s * 0.62f, s * 0.38f, s * 0.07f, s * 0.02f, c.mid);
    p.Polygon(Painter::Star({f.cx, top + s * 0.18f}, s * 0.1f, s * 0.045f, 5), c.dark);
}

// The cover's cells start at x 32, 49 and 66 and are 13 wide, which leaves gaps of 4; their two
// rows start at y 26 and 48.
void TrophyArt::Book(Painter& p) {
    const Frame f = FrameOf(p);
    const float s = f.s;
    p.RoundRect(f.cx - s * 0.36f, f.cy - s * 0.4f, s * 0.72f, s * 0.8f, s * 0.06f, Rgba::Hex(0x1F6F4A));
    // Narrower and shorter than the dark cover beneath, so that one stays visible along the bottom
    // and the right edge.
    p.RoundRect(f.cx - s * 0.3f, f.cy - s * 0.4f, s * 0.64f, s * 0.74f, s * 0.05f, Rgba::Hex(0x34C27A));
    p.RoundRect(f.cx - s * 0.36f, f.cy - s * 0.4f, s * 0.08f, s * 0.8f, s * 0.03f, Rgba::Hex(0x185C3C));
    // A grid of three cells on the cover: the collection's rows.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            p.RoundRect(f.cx - s * 0.18f + s * 0.17f * static_cast<float>(i), f.cy - s * 0.24f + s * 0.22f * static_cast<float>(j),
                        s * 0.13f, s * 0.16f, s * 0.03f, Rgba::Hex(0xE8FFF2));
}

void TrophyArt::Calendar(Painter& p) {
    const Frame f = FrameOf(p);
    const float s = f.s;
    p.RoundRect(f.cx - s * 0.38f, f.cy - s * 0.32f, s * 0.76f, s * 0.72f, s * 0.08f, Rgba::Hex(0xFFFFFF));
    p.RoundRect(f.cx - s * 0.38f, f.cy - s * 0.32f, s * 0.76f, s * 0.22f, s * 0.08f, Rgba::Hex(0xE8413C));
    // A square strip from y 30 to 40 covers the red band's rounded lower corners, so the band
    // meets the page in a straight line.
    p.RoundRect(f.cx - s * 0.38f, f.cy - s * 0.2f, s * 0.76f, s * 0.1f, 0, Rgba::Hex(0xE8413C));
    p.Capsule({f.cx - s * 0.2f, f.cy - s * 0.42f}, {f.cx - s * 0.2f, f.cy - s * 0.26f}, s * 0.04f, Rgba::Hex(0x5A5A66));
    p.Capsule({f.cx + s * 0.2f, f.cy - s * 0.42f}, {f.cx + s * 0.2f, f.cy - s * 0.26f}, s * 0.04f, Rgba::Hex(0x5A5A66));
    p.Polygon(Painter::Star({f.cx, f.cy + s * 0.14f}, s * 0.2f, s * 0.09f, 5), Rgba::Hex(0xF5A623));
}

void TrophyArt::Cart(Painter& p) {
    const Frame f = FrameOf(p);
    const float s = f.s;
    const Rgba ink = Rgba::Hex(0xFFFFFF);
    std::vector<P2> basket{{f.cx - s * 0.3f, f.cy - s * 0.2f}, {f.cx + s * 0.38f, f.cy - s * 0.2f},
                           {f.cx + s * 0.28f, f.cy + s * 0.12f}, {f.cx - s * 0.22f, f.cy + s * 0.12f}};
    p.Polygon(basket, ink);
    // The handle ends exactly on the basket's upper left corner; the next two strokes likewise
    // share their end points.
    p.Capsule({f.cx - s * 0.42f, f.cy - s * 0.32f}, {f.cx - s * 0.3f, f.cy - s * 0.2f}, s * 0.035f, ink);
    p.Capsule({f.cx - s * 0.22f, f.cy + s * 0.12f}, {f.cx - s * 0.26f, f.cy + s * 0.22f}, s * 0.03f, ink);
    p.Capsule({f.cx - s * 0.26f, f.cy + s * 0.22f}, {f.cx + s * 0.3f, f.cy + s * 0.22f}, s * 0.03f, ink);
    p.Circle({f.cx - s * 0.18f, f.cy + s * 0.33f}, s * 0.07f, ink);
    p.Circle({f.cx + s * 0.22f, f.cy + s * 0.33f}, s * 0.07f, ink);
}

void TrophyArt::Question(Painter& p) {
    const Frame f = FrameOf(p);
    const float s = f.s;
    const Rgba ink = Rgba::Hex(0xFFD447);
    // The hook sweeps 4 radians, from just past the left side over the top to the lower right.
    p.Arc({f.cx, f.cy - s * 0.15f}, s * 0.2f, s * 0.09f, 3.3f, 7.3f, ink);
    p.Capsule({f.cx + s * 0.02f, f.cy + s * 0.02f}, {f.cx, f.cy + s * 0.14f}, s * 0.045f, ink);
    p.Circle({f.cx, f.cy + s * 0.32f}, s * 0.065f, ink);
}

}  // namespace render
