/*
 * Paints the interface's pictures: backgrounds, panels, buttons, switches and icons. Sizes are
 * mostly fractions of the frame that FrameOf gives for the painter, so a picture scales with its
 * bitmap, and shapes go back to front: shadow, dark rim, body, shine, glyph. Pictures made for a
 * name take their hue from NameHue and their glyph from words found in the name, where the first
 * match wins. The colour-blind setting is read while painting, so a picture already painted keeps
 * its old colours until it is painted again.
 */
#include "render/UiArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "render/ArtPalette.hpp"

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A round icon's disc: a dark rim and a body with a vertical gradient.
void Disc(Painter& p, const Frame& f, Rgba colour) {
    P2 c{f.cx, f.cy};
    float r = f.s * 0.46f;
    // The shadow is shifted down so that it shows below the rim. With a unit of 100 the rim's
    // radius is 46 and the body's 41.4, which leaves a dark edge of 4.6.
    p.Circle({c.x, c.y + f.s * 0.025f}, r, Rgba{0, 0, 0, 0.3f}, f.s * 0.02f);
    p.Circle(c, r, colour.Darker(0.45f));
    p.Circle(c, r * 0.9f, Painter::Vertical(c.y - r, c.y + r, colour.Lighter(0.3f), colour.Darker(0.1f)));
    p.Ellipse({c.x, c.y - r * 0.45f}, r * 0.6f, r * 0.3f, Rgba{1, 1, 1, 0.22f});
}

}  // namespace

// Turns a name into a hue from 0 to 0.999 by the 32-bit FNV-1a hash. Unlike std::hash it gives the
// same value on every platform and in every run, so a name keeps its colour.
float UiArt::NameHue(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash. The multiplication wraps modulo 2^32 as the hash needs.
    for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return static_cast<float>(h % 1000) / 1000.0f;
}

namespace {

// Bilinear enlargement of a small picture to fill `out` (smooth content only).
void Enlarge(const Bitmap& small, Bitmap& out) {
    float sx = static_cast<float>(small.width) / static_cast<float>(out.width);
    float sy = static_cast<float>(small.height) / static_cast<float>(out.height);
    for (int y = 0; y < out.height; ++y) {
        // Pixel centres are matched, hence the halves. Enlarging 2 rows to 8, row 3 reads from 3.5
        // * 0.25 - 0.5 = 0.375, which is 37.5% of the second row. The clamp repeats the edge rows
        // outside the outermost centres, and needs `small` to have at least one row.
        float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(small.height - 1));
        // On the last row y1 equals y0, so the blend does not read below the picture.
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, small.height - 1);
        float ty = fy - static_cast<float>(y0);
        std::uint32_t* row = out.Row(y);
        for (int x = 0; x < out.width; ++x) {
            float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(small.width - 1));
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, small.width - 1);
            float tx = fx - static_cast<float>(x0);
            // Blends one byte of the pixel at a time. A mix of values up to 255, rounded by the
            // added half, stays within 255, so no channel carries into the next when the four are
            // joined.
            auto channel = [&](int shift) {
                auto at = [&](int xx, int yy) { return static_cast<float>((small.At(xx, yy) >> shift) & 0xFF); };
                float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                return static_cast<std::uint32_t>(top + (bottom - top) * ty + 0.5f) << shift;
            };
            row[x] = channel(0) | channel(8) | channel(16) | channel(24);
        }
    }
}

}  // namespace

void UiArt::Background(Painter& p, bool splash) {
    Frame f = FrameOf(p);
    Rgba top = splash ? Rgba::Hex(0xFF8A5B) : Rgba::Hex(0x3B2385);
    Rgba bottom = splash ? Rgba::Hex(0x5B2AA6) : Rgba::Hex(0x10245E);
    // The gradient and the soft light spots are smooth: paint them at a quarter of the size
    // and enlarge, which keeps a full-window background cheap to make.
    int k = f.w * f.h > 128 * 128 ? 4 : 1;
    // A 720 x 1280 target is painted at 180 x 320. A long thin one could divide down to zero, so
    // each side is kept at 1 or more, which Enlarge relies on.
    Bitmap small(std::max(1, p.Target().width / k), std::max(1, p.Target().height / k));
    Painter sp(small);
    float sw = static_cast<float>(small.width), sh = static_cast<float>(small.height), ss = std::min(sw, sh);
    // The colour depends on the row alone, so it is mixed once and the row filled with it.
    // Sampling at row centres gives t = 0.125, 0.375, 0.625 and 0.875 for four rows.
    for (int y = 0; y < small.height; ++y) {
        float t = (static_cast<float>(y) + 0.5f) / sh;
        std::uint32_t px = top.Mix(bottom, t).Pixel();
        std::fill(small.Row(y), small.Row(y) + small.width, px);
    }
    // A fixed seed puts the spots in the same places each time the picture is made; the splash has
    // its own set. Unsigned overflow in the steps below is well defined and part of the sequence.
    std::uint32_t seed = splash ? 7u : 3u;
    for (int i = 0; i < 9; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float x = static_cast<float>(seed % 1000) / 1000.0f * sw;
        seed = seed * 1664525u + 1013904223u;
        float y = static_cast<float>(seed % 1000) / 1000.0f * sh;
        // The radii cycle through 0.12, 0.22 and 0.32 of the shorter side.
        float r = ss * (0.12f + 0.1f * static_cast<float>(i % 3));
        sp.Circle({x, y}, r, Rgba{1, 1, 1, 0.045f}, r * 0.5f);
    }
    if (splash) sp.Circle({sw / 2, sh / 2}, ss * 0.45f, Rgba{1, 0.95f, 0.8f, 0.18f}, ss * 0.2f);
    // With k at 1 the small picture has the target's own dimensions, so its pixels can be taken
    // over as they are.
    if (k == 1)
        p.Target().pixels = small.pixels;
    else
        Enlarge(small, p.Target());
    // A faint diamond pattern, sharp, at full size.
    float cell = f.s * 0.16f;
    // Rows are staggered by half a cell: with a cell of 16 they start at x = 0, 8, 0, 8. Both
    // loops run one cell past the edge so that diamonds cut by the border are still drawn. They
    // advance by `cell`, which has to be above zero.
    for (float y = 0; y < f.h + cell; y += cell) {
        for (float x = (static_cast<int>(y / cell) % 2) * cell / 2; x < f.w + cell; x += cell) {
            p.Polygon({{x, y - cell * 0.12f}, {x + cell * 0.12f, y}, {x, y + cell * 0.12f}, {x - cell * 0.12f, y}},
                      Rgba{1, 1, 1, 0.035f});
        }
    }
}

void UiArt::TopBar(Painter& p) {
    Frame f = FrameOf(p);
    float r = f.h * 0.35f;
    // Rounded at the bottom only: the top corners lie above the picture.
    p.RoundRect(0, -r, f.w, f.h + r, r, Painter::Vertical(0, f.h, Rgba::Hex(0x1A1240, 0.96f), Rgba::Hex(0x2C1E66, 0.96f)));
    // A thin light line close to the bottom edge: from 92 to 97 on a bar 100 high.
    p.RoundRect(f.w * 0.01f, f.h - f.h * 0.08f, f.w * 0.98f, f.h * 0.05f, f.h * 0.03f, Rgba::Hex(0x8C7BFF, 0.35f));
}

void UiArt::CounterFrame(Painter& p) {
    Frame f = FrameOf(p);
    // A radius of half the height turns the rectangle into a pill.
    float r = f.h / 2;
    p.RoundRect(0, 0, f.w, f.h, r, Rgba::Hex(0x0B0822, 0.6f));
    // The outline is 4% of the height but at least one pixel, which takes over on frames lower
    // than 25.
    p.RoundRectOutline(0, 0, f.w, f.h, r, std::max(1.0f, f.h * 0.04f), Rgba::Hex(0xB9A8FF, 0.25f));
}

void UiArt::Panel(Painter& p, bool dark) {
    Frame f = FrameOf(p);
    float r = std::max(4.0f, f.s * 0.07f);
    float m = f.s * 0.02f;
    // The shadow starts one margin lower than the border drawn next and has the same height, so a
    // strip of it one margin high stays visible below the panel.
    p.RoundRect(m, m * 2, f.w - 2 * m, f.h - 2 * m, r, Rgba{0, 0, 0, 0.35f}, m);
    if (dark) {
        p.RoundRect(m, m, f.w - 2 * m, f.h - 2 * m, r, Rgba::Hex(0x7B6BD9));
        // Inset by one more margin on every side, so the rectangle beneath shows as a border of
        // width m.
        p.RoundRect(m * 2, m * 2, f.w - 4 * m, f.h - 4 * m, r * 0.9f,
                    Painter::Vertical(0, f.h, Rgba::Hex(0x3B2D85, 0.98f), Rgba::Hex(0x221A55, 0.98f)));
        // The sheen's height is capped by the corner radius, so a tall panel gets a narrow band at
        // its top and not a broad one.
        p.RoundRect(m * 3, m * 2.5f, f.w - 6 * m, std::min(f.h * 0.12f, r * 1.5f), r * 0.6f, Rgba{1, 1, 1, 0.06f});
    } else {
        p.RoundRect(m, m, f.w - 2 * m, f.h - 2 * m, r, Rgba::Hex(0xC9A97A));
        p.RoundRect(m * 2, m * 2, f.w - 4 * m, f.h - 4 * m, r * 0.9f,
                    Painter::Vertical(0, f.h, Rgba::Hex(0xFFF9EE), Rgba::Hex(0xF0E1C8)));
    }
}

void UiArt::Backdrop(Painter& p) {
    Frame f = FrameOf(p);
    // The pixels are overwritten, not blended, so whatever was painted before is lost. The alpha
    // of 0.72 is stored in the picture, and takes effect when the picture is itself drawn over
    // something.
    std::uint32_t px = Rgba{0.03f, 0.02f, 0.08f, 0.72f}.Pixel();
    std::fill(p.Target().pixels.begin(), p.Target().pixels.end(), px);
    (void)f;
}

void UiArt::OpaqueBackdrop(Painter& p) {
    std::fill(p.Target().pixels.begin(), p.Target().pixels.end(), Rgba::Hex(0x0B0818).Pixel());
}

// Every face is dark enough for a white caption at 4.5:1 or more; the gray one (a price out of
// reach, a way back) is darker again, at under half the green's luminance, so that the two
// states differ in brightness and not in hue alone.
Rgba UiArt::ButtonFace(ButtonColour colour) {
    switch (colour) {
        // The colour-blind palette's "go" is blue, which no common colour blindness loses.
        case ButtonColour::Green: return Rgba::Hex(ArtPalette::ColourBlind() ? 0x0B5FA5 : 0x1C7430);
        case ButtonColour::Gray: return Rgba::Hex(0x2A273C);
        case ButtonColour::Purple: return Rgba::Hex(0x6E3CC8);
        case ButtonColour::Dim: return Rgba::Hex(0x4E4872);
        case ButtonColour::Blue: break;
    }
    // Blue arrives here through its break, as would a value outside the enum.
    return Rgba::Hex(0x1F64B8);
}

// Gives the first column right of the mark, for placing a label, without painting. It repeats the
// arithmetic of Button for the radius, lip, margin, side and left edge, so both must change
// together. For 200 x 80: r = 25.6, lip = 7.2, m = 2.4, side = floor(72.8 * 0.62) = 45, left edge
// = floor(11.36) = 11, result 56; Button then fills columns 11 to 55.
float UiArt::ButtonMarkRight(float w, float h) {
    const Frame f{w, h, std::min(w, h), w / 2, h / 2};
    const float r = std::min(f.h * 0.32f, f.w * 0.3f), lip = f.h * 0.09f, m = f.s * 0.03f;
    const float side = std::floor(std::min(f.h - lip, f.w) * 0.62f);
    return std::floor(m + r * 0.35f) + side;
}

void UiArt::Button(Painter& p, ButtonColour colour, ButtonMark mark, bool dark, bool outlined) {
    Frame f = FrameOf(p);
    Rgba c = ButtonFace(colour);
    // Done before any shape is painted, so the lip and both ends of the face's gradient darken
    // along with it.
    if (dark) c = c.Darker(0.25f);
    float r = std::min(f.h * 0.32f, f.w * 0.3f);
    float lip = f.h * 0.09f;
    float m = f.s * 0.03f;
    p.RoundRect(m, m + lip * 0.5f, f.w - 2 * m, f.h - 2 * m - lip * 0.5f, r, Rgba{0, 0, 0, 0.3f}, m);
    // The lip: the same height as the face but set lower by `lip`. On a button 80 high the face
    // ends at 70.4 and this shape at 77.6, and the strip between looks like the button's
    // thickness.
    p.RoundRect(m, m + lip, f.w - 2 * m, f.h - 2 * m - lip, r, c.Darker(0.4f));
    p.RoundRect(m, m, f.w - 2 * m, f.h - 2 * m - lip, r, Painter::Vertical(m, f.h - lip, c.Lighter(0.12f), c.Darker(0.08f)));
    // The shine keeps to the top edge, above the caption.
    p.RoundRect(m + r * 0.5f, m + f.h * 0.05f, f.w - 2 * m - r, (f.h - lip) * 0.14f, r * 0.3f, Rgba{1, 1, 1, 0.07f});
    if (colour == ButtonColour::Gray && ArtPalette::ColourBlind()) {
        // Out of reach: diagonal stripes across the face, a pattern as well as a shade.
        const float step = std::max(4.f, f.h * 0.22f), band = step * 0.35f;
        // x + y is constant along a diagonal, so the remainder draws slanted bands. At a height of
        // 80 the step is 17.6, of which the first 6.16 are tinted. Using the face's own rectangle
        // and radius keeps the stripes inside its rounded corners.
        p.RoundRect(m, m, f.w - 2 * m, f.h - 2 * m - lip, r, [step, band](float x, float y) {
            return std::fmod(x + y, step) < band ? Rgba{1, 1, 1, 0.10f} : Rgba{1, 1, 1, 0};
        });
    }
    if (outlined)  // the chosen one of a group of switches
        p.RoundRectOutline(m, m, f.w - 2 * m, f.h - 2 * m - lip, r, std::max(1.5f, f.s * 0.07f), Rgba::Hex(0xFFFFFF));
    if (mark == ButtonMark::None) return;
    // The currency (or the video's play sign) on the face, at its left; labels start right of it.
    int side = std::max(1, static_cast<int>(std::min(f.h - lip, f.w) * 0.62f));
    // Coin and Gem lay themselves out on the whole bitmap of their painter, so the mark gets a
    // square bitmap of its own and is blended onto the face afterwards. The side is at least 1,
    // which keeps that bitmap from being empty.
    Bitmap icon(side, side);
    Painter ip(icon);
    if (mark == ButtonMark::Coin) Coin(ip);
    else if (mark == ButtonMark::Gem) Gem(ip);
    else ip.Polygon({{side * 0.3f, side * 0.2f}, {side * 0.85f, side * 0.5f}, {side * 0.3f, side * 0.8f}}, Rgba::Hex(0xFFFFFF));
    int ox = static_cast<int>(m + r * 0.35f), oy = static_cast<int>((f.h - lip - static_cast<float>(side)) / 2);
    for (int y = 0; y < side; ++y) {
        // Rows of the mark outside the target are skipped, and the inner loop stops at the right
        // edge. The left needs no test, as ox is built from a margin and a radius that are not
        // negative.
        if (oy + y < 0 || oy + y >= p.Target().height) continue;
        std::uint32_t* row = p.Target().Row(oy + y);
        for (int x = 0; x < side && ox + x < p.Target().width; ++x) row[ox + x] = BlendOver(row[ox + x], icon.At(x, y));
    }
}

void UiArt::Switch(Painter& p, const std::string& name, bool on) {
    Frame f = FrameOf(p);
    // The track is about 2.1 times as long as high, limited by the frame both ways. A 200 x 80
    // frame gives 134.4 x 64; a 100 x 100 one gives 92 x 55.
    float h = std::min(f.h * 0.8f, f.w * 0.55f), w = std::min(f.w * 0.92f, h * 2.1f);
    float x = f.cx - w / 2, y = f.cy - h / 2, r = h / 2;
    Rgba track = on ? Rgba::Hex(ArtPalette::ColourBlind() ? 0x3A8FD9 : 0x4CC74A) : Rgba::Hex(0x6E6A85);
    p.RoundRect(x, y + h * 0.06f, w, h, r, Rgba{0, 0, 0, 0.3f}, h * 0.04f);
    p.RoundRect(x, y, w, h, r, track.Darker(0.35f));
    p.RoundRect(x + h * 0.06f, y + h * 0.06f, w - h * 0.12f, h - h * 0.12f, r * 0.9f,
                Painter::Vertical(y, y + h, track.Darker(0.15f), track.Lighter(0.15f)));
    // The knob's centre sits one radius from the track's end, so it follows the rounded cap: in a
    // 200 x 80 frame x is 135.2 when on and 64.8 when off.
    P2 knob{on ? x + w - r : x + r, f.cy};
    p.Circle(knob, r * 0.82f, Rgba::Hex(0x2A2150, 0.5f));
    p.Circle(knob, r * 0.76f, Painter::Vertical(knob.y - r, knob.y + r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xDCD8EE)));
    Rgba glyph = on ? Rgba::Hex(ArtPalette::ColourBlind() ? 0x1F5E9C : 0x2E8A2C) : Rgba::Hex(0x6E6A85);
    float g = r * 0.42f;
    // The glyph is chosen by a word anywhere in the name, tested in this order. A name with none
    // of the words leaves the knob blank.
    if (name.find("music") != std::string::npos) {
        p.Circle({knob.x - g * 0.35f, knob.y + g * 0.55f}, g * 0.4f, glyph);
        p.Capsule({knob.x + g * 0.02f, knob.y + g * 0.55f}, {knob.x + g * 0.02f, knob.y - g * 0.8f}, g * 0.1f, glyph);
        p.Capsule({knob.x + g * 0.02f, knob.y - g * 0.8f}, {knob.x + g * 0.6f, knob.y - g * 0.45f}, g * 0.12f, glyph);
    } else if (name.find("sound") != std::string::npos) {
        p.Polygon({{knob.x - g * 0.8f, knob.y - g * 0.3f}, {knob.x - g * 0.35f, knob.y - g * 0.3f}, {knob.x + g * 0.2f, knob.y - g * 0.8f},
                   {knob.x + g * 0.2f, knob.y + g * 0.8f}, {knob.x - g * 0.35f, knob.y + g * 0.3f}, {knob.x - g * 0.8f, knob.y + g * 0.3f}},
                  glyph);
        p.Arc({knob.x + g * 0.2f, knob.y}, g * 0.55f, g * 0.13f, -0.9f, 0.9f, glyph);
    } else if (name.find("notif") != std::string::npos) {
        p.Ellipse({knob.x, knob.y - g * 0.05f}, g * 0.55f, g * 0.65f, glyph);
        p.RoundRect(knob.x - g * 0.8f, knob.y + g * 0.3f, g * 1.6f, g * 0.3f, g * 0.15f, glyph);
        p.Circle({knob.x, knob.y + g * 0.8f}, g * 0.18f, glyph);
    } else if (name.find("analytics") != std::string::npos) {
        // Three bars of a chart.
        const float bars[] = {0.5f, 1.0f, 0.75f};
        for (int i = 0; i < 3; ++i) {
            const float bx = knob.x + (static_cast<float>(i) - 1.f) * g * 0.55f - g * 0.2f;
            // The bars share a baseline at 0.75 g below the knob's centre and grow upwards, so
            // `top` is that baseline less the bar's height: 0.75, 1.5 and 1.125 g.
            const float top = knob.y + g * 0.75f - bars[i] * g * 1.5f;
            p.RoundRect(bx, top, g * 0.4f, knob.y + g * 0.75f - top, g * 0.08f, glyph);
        }
    }
    // The state is also marked by shape on the part of the track the knob leaves free: a dash on
    // the right when off, an upright bar on the left when on. It can thus be read without the
    // colour.
    if (!on) p.Capsule({x + w * 0.62f, f.cy}, {x + w * 0.8f, f.cy}, h * 0.05f, Rgba{1, 1, 1, 0.6f});
    else p.Capsule({x + w * 0.22f, f.cy - h * 0.15f}, {x + w * 0.22f, f.cy + h * 0.15f}, h * 0.05f, Rgba{1, 1, 1, 0.8f});
}

void UiArt::Row(Painter& p) {
    Frame f = FrameOf(p);
    // The lower bounds keep the corners and the border visible on very small rows.
    float r = std::max(3.0f, f.h * 0.18f), m = std::max(1.0f, f.s * 0.03f);
    p.RoundRect(0, m, f.w, f.h - m, r, Rgba{0, 0, 0, 0.3f}, m);
    p.RoundRect(0, 0, f.w, f.h - m, r, Rgba::Hex(0x5B4BB3, 0.9f));
    // The height loses 3 m because the border shape beneath already ends m above the picture's
    // bottom; this leaves an even edge of m on all four sides.
    p.RoundRect(m, m, f.w - 2 * m, f.h - 3 * m, r * 0.9f, Painter::Vertical(0, f.h, Rgba::Hex(0x3A2E80, 0.95f), Rgba::Hex(0x2B2262, 0.95f)));
}

void UiArt::Bell(Painter& p) {
    Frame f = FrameOf(p);
    Disc(p, f, Rgba::Hex(0xF5B02A));
    float g = f.s * 0.2f;
    Rgba white = Rgba::Hex(0xFFFFFF);
    // The dome goes first, then the wide brim across its lower part, then the clapper, whose
    // centre lies below the brim.
    p.Ellipse({f.cx, f.cy - g * 0.1f}, g * 0.75f, g * 0.9f, white);
    p.RoundRect(f.cx - g * 1.05f, f.cy + g * 0.4f, g * 2.1f, g * 0.4f, g * 0.2f, white);
    p.Circle({f.cx, f.cy + g * 1.05f}, g * 0.25f, white);
}

void UiArt::UpgradeIcon(Painter& p, const std::string& name) {
    Frame f = FrameOf(p);
    Disc(p, f, Rgba::Hsv(NameHue(name), 0.55f, 0.9f));
    float g = f.s * 0.22f;
    P2 c{f.cx, f.cy};
    Rgba white = Rgba::Hex(0xFFFFFF);
    auto has = [&name](const char* w) { return name.find(w) != std::string::npos; };
    // The first matching word decides, so the order of the tests matters: a name holding both
    // "boost" and "gold" gets the flame, not the star.
    if (has("speed") || has("storm")) {  // a lightning bolt
        p.Polygon({{c.x + g * 0.3f, c.y - g * 1.1f}, {c.x - g * 0.6f, c.y + g * 0.15f}, {c.x - g * 0.05f, c.y + g * 0.15f},
                   {c.x - g * 0.35f, c.y + g * 1.1f}, {c.x + g * 0.6f, c.y - g * 0.2f}, {c.x + g * 0.05f, c.y - g * 0.2f}},
                  white);
    } else if (has("tier") || has("weapon")) {  // two chevrons up
        // Both chevrons use the same six points, shifted by dy; each has arms 0.4 g thick and its
        // tip 0.8 g above its ends.
        for (float dy : {-0.35f, 0.4f})
            p.Polygon({{c.x - g * 0.8f, c.y + g * (dy + 0.35f)}, {c.x, c.y + g * (dy - 0.45f)}, {c.x + g * 0.8f, c.y + g * (dy + 0.35f)},
                       {c.x + g * 0.8f, c.y + g * (dy + 0.75f)}, {c.x, c.y + g * (dy - 0.05f)}, {c.x - g * 0.8f, c.y + g * (dy + 0.75f)}},
                      white);
    } else if (has("offline")) {  // a crescent moon
        p.Circle(c, g * 0.9f, white);
        // A second circle in the disc's base colour covers part of the white one and leaves the
        // crescent. Its hue, saturation and value must match those given to Disc above, or the cut
        // would show as a patch.
        p.Circle({c.x + g * 0.45f, c.y - g * 0.3f}, g * 0.75f, Rgba::Hsv(NameHue(name), 0.55f, 0.9f));
    } else if (has("boost") || has("double")) {  // a flame
        p.Polygon({{c.x, c.y - g * 1.1f}, {c.x + g * 0.75f, c.y + g * 0.1f}, {c.x + g * 0.5f, c.y + g * 0.85f},
                   {c.x - g * 0.5f, c.y + g * 0.85f}, {c.x - g * 0.75f, c.y + g * 0.1f}},
                  white, g * 0.08f);
        p.Circle({c.x, c.y + g * 0.4f}, g * 0.35f, Rgba::Hex(0xFFB347));
    } else if (has("gold") || has("profit")) {
        p.Polygon(Painter::Star(c, g * 1.0f, g * 0.45f, 5), white);
    } else {
        // Names that match no word still get a glyph, a plain four-sided shape.
        p.Polygon(Painter::RegularPolygon(c, g * 0.8f, 4, kPi / 4), white);
    }
}

void UiArt::Coin(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    float r = f.s * 0.46f;
    // The darkest circle is shifted down and shows as the coin's lower edge; the rim and the
    // lighter face then cover the rest of it.
    p.Circle({c.x, c.y + f.s * 0.03f}, r, Rgba::Hex(0x9A5A08));
    p.Circle(c, r, Rgba::Hex(0xD98A12));
    p.Circle(c, r * 0.86f, Painter::Vertical(c.y - r, c.y + r, Rgba::Hex(0xFFE88A), Rgba::Hex(0xF5A623)));
    p.Ring(c, r * 0.68f, r * 0.07f, Rgba::Hex(0xD98A12, 0.8f));
    // Two stars, the darker one larger and slightly lower, make the light one look raised from the
    // face.
    p.Polygon(Painter::Star({c.x, c.y + r * 0.02f}, r * 0.45f, r * 0.2f, 5), Rgba::Hex(0xC97A0E));
    p.Polygon(Painter::Star({c.x, c.y - r * 0.02f}, r * 0.42f, r * 0.18f, 5), Rgba::Hex(0xFFF3B8));
    p.Arc(c, r * 0.8f, r * 0.1f, kPi * 1.1f, kPi * 1.45f, Rgba{1, 1, 1, 0.7f});
}

void UiArt::Gem(Painter& p) {
    Frame f = FrameOf(p);
    float s = f.s * 0.9f, cx = f.cx, top = f.cy - s * 0.36f, mid = f.cy - s * 0.1f, bottom = f.cy + s * 0.44f;
    float hw = s * 0.48f, tw = s * 0.26f;
    // The order of these five points is relied on below, where inner[0] to inner[4] are read as
    // upper left, upper right, right, bottom and left.
    std::vector<P2> outline{{cx - tw, top}, {cx + tw, top}, {cx + hw, mid}, {cx, bottom}, {cx - hw, mid}};
    p.Polygon(outline, Rgba::Hex(0x7A1E6E));
    // Pulls a point a tenth of the way towards the frame's centre, so the dark outline stays
    // visible as a rim: a corner 48 from the middle moves to 43.2.
    auto shrink = [&](P2 q) { return P2{cx + (q.x - cx) * 0.9f, f.cy + (q.y - f.cy) * 0.9f}; };
    std::vector<P2> inner;
    for (P2 q : outline) inner.push_back(shrink(q));
    p.Polygon(inner, Rgba::Hex(0xE43FB5));
    P2 a = inner[0], b = inner[1], r = inner[2], d = inner[3], l = inner[4];
    // The facets share these two points on the girdle with the inner corners, so neighbouring
    // polygons meet along common edges. Moving one point means moving it in every facet that uses
    // it.
    P2 ml{cx - tw * 0.45f, mid}, mr{cx + tw * 0.45f, mid};
    p.Polygon({a, b, mr, ml}, Rgba::Hex(0xFF9BE0));               // table
    p.Polygon({a, ml, l}, Rgba::Hex(0xF772CF));                   // left crown
    p.Polygon({b, r, mr}, Rgba::Hex(0xC92E9C));                   // right crown
    p.Polygon({l, ml, d}, Rgba::Hex(0xD8359F));                   // left pavilion
    p.Polygon({ml, mr, d}, Rgba::Hex(0xF25CC6));                  // centre pavilion
    p.Polygon({mr, r, d}, Rgba::Hex(0xA8207F));                   // right pavilion
    p.Polygon(Painter::Star({cx - tw * 0.5f, top + s * 0.1f}, s * 0.1f, s * 0.025f, 4), Rgba{1, 1, 1, 0.9f});
}

void UiArt::StarIcon(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy + f.s * 0.03f};
    // The larger dark star shows around the smaller gradient one as its outline; both use the
    // lowered centre c, which keeps them aligned.
    p.Polygon(Painter::Star(c, f.s * 0.48f, f.s * 0.22f, 5), Rgba::Hex(0xB86E0D));
    p.Polygon(Painter::Star(c, f.s * 0.4f, f.s * 0.18f, 5), Painter::Vertical(c.y - f.s * 0.4f, c.y + f.s * 0.3f,
                                                                            Rgba::Hex(0xFFF08A), Rgba::Hex(0xF5A623)));
}

void UiArt::Close(Painter& p) {
    Frame f = FrameOf(p);
    Disc(p, f, Rgba::Hex(0xEE4A4A));
    // The strokes run from corner to corner of a square of half side k and cross at the disc's
    // centre.
    float k = f.s * 0.17f, w = f.s * 0.065f;
    p.Capsule({f.cx - k, f.cy - k}, {f.cx + k, f.cy + k}, w, Rgba::Hex(0xFFFFFF));
    p.Capsule({f.cx - k, f.cy + k}, {f.cx + k, f.cy - k}, w, Rgba::Hex(0xFFFFFF));
}

void UiArt::Gear(Painter& p) {
    Frame f = FrameOf(p);
    P2 c{f.cx, f.cy};
    std::vector<P2> teeth;
    // Four points make one tooth and one gap, so 32 points make eight teeth. Radii go outer,
    // outer, inner, inner, and odd points are moved on by half a step. In steps of 11.25 degrees
    // the angles are 0, 1.5, 2, 3.5, 4: each top and each gap spans 1.5 steps and each flank half
    // a step, so the teeth taper.
    for (int i = 0; i < 32; ++i) {
        float a = 2 * kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) / 32;
        float r = (i / 2) % 2 == 0 ? f.s * 0.46f : f.s * 0.36f;
        teeth.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.Polygon(teeth, Rgba::Hex(0x5E6178));
    p.Circle(c, f.s * 0.33f, Painter::Vertical(c.y - f.s * 0.33f, c.y + f.s * 0.33f, Rgba::Hex(0xD9DCE8), Rgba::Hex(0x9A9EB3)));
    p.Circle(c, f.s * 0.13f, Rgba::Hex(0x5E6178));
}

void UiArt::Lock(Painter& p) {
    Frame f = FrameOf(p);
    float s = f.s;
    // The shackle is painted before the body. With a unit of 100 and the centre at 50 its legs end
    // at 52 while the body starts at 48, so their ends are hidden under the body.
    p.Arc({f.cx, f.cy - s * 0.08f}, s * 0.2f, s * 0.09f, kPi, 2 * kPi, Rgba::Hex(0xB8BCCB));
    p.Capsule({f.cx - s * 0.2f, f.cy - s * 0.08f}, {f.cx - s * 0.2f, f.cy + s * 0.02f}, s * 0.045f, Rgba::Hex(0xB8BCCB));
    p.Capsule({f.cx + s * 0.2f, f.cy - s * 0.08f}, {f.cx + s * 0.2f, f.cy + s * 0.02f}, s * 0.045f, Rgba::Hex(0xB8BCCB));
    p.RoundRect(f.cx - s * 0.32f, f.cy - s * 0.02f, s * 0.64f, s * 0.46f, s * 0.08f, Rgba::Hex(0xA0650F));
    p.RoundRect(f.cx - s * 0.29f, f.cy + s * 0.01f, s * 0.58f, s * 0.4f, s * 0.06f,
                Painter::Vertical(f.cy, f.cy + s * 0.44f, Rgba::Hex(0xFFD76A), Rgba::Hex(0xE59A1A)));
    // The circle and the short stroke below it overlap and read as one keyhole.
    p.Circle({f.cx, f.cy + s * 0.17f}, s * 0.06f, Rgba::Hex(0x5A3A08));
    p.Capsule({f.cx, f.cy + s * 0.18f}, {f.cx, f.cy + s * 0.3f}, s * 0.03f, Rgba::Hex(0x5A3A08));
}

void UiArt::Ticket(Painter& p) {
    Frame f = FrameOf(p);
    // The height follows the width up to 70% of the frame's height, so a tall frame does not
    // stretch the ticket.
    float w = f.w * 0.9f, h = std::min(f.h * 0.7f, w * 0.6f);
    float x = f.cx - w / 2, y = f.cy - h / 2;
    p.RoundRect(x, y, w, h, h * 0.15f, Rgba::Hex(0xB5561A));
    p.RoundRect(x + h * 0.06f, y + h * 0.06f, w - h * 0.12f, h - h * 0.12f, h * 0.12f,
                Painter::Vertical(y, y + h, Rgba::Hex(0xFFC55A), Rgba::Hex(0xF58A2A)));
    // Five dots from 20% to 80% of the ticket's height mark the tear line, right of the star.
    for (int i = 0; i < 5; ++i) {
        float py = y + h * (0.2f + 0.15f * static_cast<float>(i));
        p.Circle({x + w * 0.72f, py}, h * 0.035f, Rgba::Hex(0xB5561A, 0.8f));
    }
    p.Polygon(Painter::Star({x + w * 0.38f, f.cy}, h * 0.3f, h * 0.13f, 5), Rgba::Hex(0xFFF3C0));
}

void UiArt::Hand(Painter& p) {
    Frame f = FrameOf(p);
    float s = f.s;
    Rgba skin = Rgba::Hex(0xFFFFFF), line = Rgba::Hex(0x3A2A6A);
    P2 tip{f.cx - s * 0.05f, f.cy - s * 0.4f}, knuckle{f.cx - s * 0.05f, f.cy};
    // Both outline shapes come first and both white ones after them. Painting finger and palm
    // complete, one after the other, would leave a dark line where they join.
    p.Capsule(tip, knuckle, s * 0.11f, line);
    p.RoundRect(f.cx - s * 0.2f, f.cy - s * 0.08f, s * 0.5f, s * 0.5f, s * 0.16f, line);
    p.Capsule(tip, knuckle, s * 0.08f, skin);
    p.RoundRect(f.cx - s * 0.17f, f.cy - s * 0.05f, s * 0.44f, s * 0.44f, s * 0.14f, skin);
    // Short strokes at 0.06, 0.14 and 0.22 of the unit right of the centre suggest the folded
    // fingers.
    for (int i = 0; i < 3; ++i) {
        float x = f.cx + s * (0.06f + 0.08f * static_cast<float>(i));
        p.Capsule({x, f.cy - s * 0.02f}, {x, f.cy + s * 0.08f}, s * 0.012f, line.WithAlpha(0.6f));
    }
}

void UiArt::Check(Painter& p) {
    Frame f = FrameOf(p);
    Disc(p, f, Rgba::Hex(0x4CC74A));
    float s = f.s, w = s * 0.065f;
    // The two strokes share their lower end point, which closes the corner of the tick.
    p.Capsule({f.cx - s * 0.18f, f.cy}, {f.cx - s * 0.05f, f.cy + s * 0.14f}, w, Rgba::Hex(0xFFFFFF));
    p.Capsule({f.cx - s * 0.05f, f.cy + s * 0.14f}, {f.cx + s * 0.2f, f.cy - s * 0.15f}, w, Rgba::Hex(0xFFFFFF));
}

void UiArt::Plus(Painter& p) {
    Frame f = FrameOf(p);
    Disc(p, f, Rgba::Hex(0x4CC74A));
    // k is the half length of both bars, so the sign stays symmetrical about the disc's centre.
    float k = f.s * 0.2f, w = f.s * 0.07f;
    p.Capsule({f.cx - k, f.cy}, {f.cx + k, f.cy}, w, Rgba::Hex(0xFFFFFF));
    p.Capsule({f.cx, f.cy - k}, {f.cx, f.cy + k}, w, Rgba::Hex(0xFFFFFF));
}

namespace {

// A coin seen from the side, for stacks (centre, half width).
void FlatCoin(Painter& p, P2 c, float r) {
    // The dark ellipse is the coin's thickness and must be drawn first: the top face covers all of
    // it but a crescent at the bottom.
    p.Ellipse({c.x, c.y + r * 0.22f}, r, r * 0.42f, Rgba::Hex(0x9A5A08));
    p.Ellipse(c, r, r * 0.42f, Rgba::Hex(0xF5A623));
    p.Ellipse({c.x, c.y - r * 0.04f}, r * 0.72f, r * 0.26f, Rgba::Hex(0xFFE88A));
}

// A lightning bolt reaching 1.1 g above and below c. The six points go round the outline, and the
// two near the middle make the notches.
void Bolt(Painter& p, P2 c, float g, Rgba colour) {
    p.Polygon({{c.x + g * 0.3f, c.y - g * 1.1f}, {c.x - g * 0.6f, c.y + g * 0.15f}, {c.x - g * 0.05f, c.y + g * 0.15f},
               {c.x - g * 0.35f, c.y + g * 1.1f}, {c.x + g * 0.6f, c.y - g * 0.2f}, {c.x + g * 0.05f, c.y - g * 0.2f}},
              colour);
}

// The white glyph of a feature's icon, drawn over its disc (g: the glyph's unit).
void FeatureGlyph(Painter& p, const std::string& name, P2 c, float g) {
    const Rgba white = Rgba::Hex(0xFFFFFF), dark = Rgba::Hex(0x2B2262, 0.85f);
    // Longer names are tested before the words they contain: "x2_coins", "x3_coins" and
    // "x10_coins" all hold "coins", so the plain test for it has to stay after theirs or those
    // icons would change.
    auto has = [&name](const char* w) { return name.find(w) != std::string::npos; };
    if (has("magnet")) {  // a horseshoe magnet, its poles white
        const Rgba red = Rgba::Hex(0xE8323C);
        // The bend's radius of 0.65 g is also the distance of each leg's middle from the centre,
        // as the legs span 0.4 to 0.9 g, so bend and legs join without a step.
        p.Arc({c.x, c.y + g * 0.1f}, g * 0.65f, g * 0.5f, 0, kPi, red);
        p.RoundRect(c.x - g * 0.9f, c.y - g * 0.9f, g * 0.5f, g * 1.0f, g * 0.05f, red);
        p.RoundRect(c.x + g * 0.4f, c.y - g * 0.9f, g * 0.5f, g * 1.0f, g * 0.05f, red);
        p.RoundRect(c.x - g * 0.9f, c.y - g * 1.1f, g * 0.5f, g * 0.35f, g * 0.05f, white);
        p.RoundRect(c.x + g * 0.4f, c.y - g * 1.1f, g * 0.5f, g * 0.35f, g * 0.05f, white);
    } else if (has("fast_forward")) {  // two arrowheads
        for (float dx : {-0.55f, 0.35f})
            p.Polygon({{c.x + g * (dx - 0.45f), c.y - g * 0.75f}, {c.x + g * (dx + 0.55f), c.y},
                       {c.x + g * (dx - 0.45f), c.y + g * 0.75f}},
                      white);
    } else if (has("faster_boxes")) {  // a box with a bolt on it
        p.RoundRect(c.x - g * 0.85f, c.y - g * 0.6f, g * 1.7f, g * 1.4f, g * 0.15f, white);
        // The lid is wider than the box and overlaps its top edge, so the two read as separate
        // parts.
        p.RoundRect(c.x - g * 0.95f, c.y - g * 0.85f, g * 1.9f, g * 0.4f, g * 0.12f, white);
        Bolt(p, {c.x, c.y + g * 0.15f}, g * 0.55f, Rgba::Hex(0xF5A623));
    } else if (has("disco")) {  // a mirror ball: a disc of facets with a shine
        p.Circle(c, g * 0.95f, Rgba::Hex(0xB8C4D9));
        for (int row = -2; row <= 2; ++row)
            for (int col = -2; col <= 2; ++col) {
                // Drops only the four corners of the 5 x 5 grid, where the sum is 8; cells such as
                // (2, 1) give exactly 5 and stay. That leaves 21 facets inside the ball.
                if (row * row + col * col > 5) continue;
                // The cell's number from 0 to 24 is spread over the colour circle, so no two
                // facets share a hue.
                const float hue = static_cast<float>((row + 2) * 5 + col + 2) / 25.0f;
                p.RoundRect(c.x + g * (0.36f * static_cast<float>(col) - 0.15f), c.y + g * (0.36f * static_cast<float>(row) - 0.15f),
                            g * 0.3f, g * 0.3f, g * 0.05f, Rgba::Hsv(hue, 0.5f, 1));
            }
        p.Circle({c.x - g * 0.4f, c.y - g * 0.45f}, g * 0.18f, white);
    } else if (has("two_in_one")) {  // two tickets, one over the other
        // The second pass is shifted down and to the right and so lies over the first ticket. The
        // pale circles on the short sides stand for the notches.
        for (float d : {-0.22f, 0.22f}) {
            p.RoundRect(c.x - g * 0.85f + g * d, c.y - g * 0.5f + g * d, g * 1.7f, g * 1.0f, g * 0.15f, Rgba::Hex(0xF5A623));
            p.Circle({c.x - g * 0.85f + g * d, c.y + g * d}, g * 0.18f, white.WithAlpha(0.9f));
            p.Circle({c.x + g * 0.85f + g * d, c.y + g * d}, g * 0.18f, white.WithAlpha(0.9f));
        }
    } else if (has("weapon_box")) {  // a crate with a ribbon
        p.RoundRect(c.x - g * 0.85f, c.y - g * 0.6f, g * 1.7f, g * 1.4f, g * 0.15f, Rgba::Hex(0xC98A4B));
        p.RoundRect(c.x - g * 0.95f, c.y - g * 0.85f, g * 1.9f, g * 0.4f, g * 0.12f, Rgba::Hex(0xE0A866));
        // The ribbon runs from the lid's top at -0.85 g to the crate's bottom at 0.8 g, hence the
        // length of 1.65 g.
        p.RoundRect(c.x - g * 0.16f, c.y - g * 0.85f, g * 0.32f, g * 1.65f, 0, Rgba::Hex(0xE8323C));
    } else if (has("double_drop")) {  // two crates side by side
        for (float dx : {-0.55f, 0.55f}) {
            p.RoundRect(c.x + g * (dx - 0.45f), c.y - g * 0.35f, g * 0.9f, g * 0.9f, g * 0.1f, Rgba::Hex(0xC98A4B));
            p.RoundRect(c.x + g * (dx - 0.09f), c.y - g * 0.35f, g * 0.18f, g * 0.9f, 0, Rgba::Hex(0xE8323C));
        }
    } else if (has("power_up")) {  // an arrow pointing up
        p.Polygon({{c.x, c.y - g * 1.0f}, {c.x + g * 0.8f, c.y - g * 0.1f}, {c.x + g * 0.3f, c.y - g * 0.1f},
                   {c.x + g * 0.3f, c.y + g * 0.9f}, {c.x - g * 0.3f, c.y + g * 0.9f}, {c.x - g * 0.3f, c.y - g * 0.1f},
                   {c.x - g * 0.8f, c.y - g * 0.1f}},
                  white);
    } else if (has("free_prestige")) {  // a crown
        p.Polygon({{c.x - g * 0.9f, c.y + g * 0.6f}, {c.x - g * 0.9f, c.y - g * 0.6f}, {c.x - g * 0.45f, c.y},
                   {c.x, c.y - g * 0.8f}, {c.x + g * 0.45f, c.y}, {c.x + g * 0.9f, c.y - g * 0.6f},
                   {c.x + g * 0.9f, c.y + g * 0.6f}},
                  white);
    } else if (has("x3_coins") || has("x10_coins")) {  // a stack of three coins
        // Drawn from the bottom coin up, at 0.55, 0.10 and -0.35 g, so each coin covers the back
        // of the one beneath; alternating sideways shifts make the stack look uneven.
        for (int i = 0; i < 3; ++i)
            FlatCoin(p, {c.x + g * (i % 2 ? 0.12f : -0.12f), c.y + g * (0.55f - 0.45f * static_cast<float>(i))}, g * 0.8f);
    } else if (has("x2_coins")) {  // two round coins side by side
        for (float dx : {-0.5f, 0.5f}) {
            p.Circle({c.x + g * dx, c.y}, g * 0.62f, Rgba::Hex(0x9A5A08));
            p.Circle({c.x + g * dx, c.y}, g * 0.5f, Rgba::Hex(0xFFD45A));
        }
    } else if (has("speed")) {
        Bolt(p, c, g, white);
    } else if (has("coins")) {
        FlatCoin(p, {c.x, c.y + g * 0.3f}, g * 0.8f);
        FlatCoin(p, {c.x, c.y - g * 0.2f}, g * 0.8f);
    } else if (has("tank")) {  // a tank: tracks, hull, turret and gun
        // The tracks go first, since the wheels lie on them and the hull, painted later, covers
        // their upper edge.
        p.Capsule({c.x - g * 0.8f, c.y + g * 0.6f}, {c.x + g * 0.8f, c.y + g * 0.6f}, g * 0.3f, dark);
        for (float dx : {-0.6f, -0.2f, 0.2f, 0.6f}) p.Circle({c.x + g * dx, c.y + g * 0.6f}, g * 0.14f, white);
        p.RoundRect(c.x - g * 1.0f, c.y - g * 0.05f, g * 2.0f, g * 0.4f, g * 0.12f, white);
        p.RoundRect(c.x - g * 0.45f, c.y - g * 0.5f, g * 0.9f, g * 0.5f, g * 0.2f, white);
        p.RoundRect(c.x + g * 0.3f, c.y - g * 0.38f, g * 0.85f, g * 0.18f, g * 0.06f, white);
    } else if (has("guns")) {  // a pistol
        p.RoundRect(c.x - g * 0.9f, c.y - g * 0.55f, g * 1.8f, g * 0.45f, g * 0.1f, white);
        p.Polygon({{c.x - g * 0.75f, c.y - g * 0.2f}, {c.x - g * 0.15f, c.y - g * 0.2f}, {c.x - g * 0.3f, c.y + g * 0.9f},
                   {c.x - g * 0.9f, c.y + g * 0.9f}},
                  white);
        // The trigger guard, a ring at the corner between barrel and grip.
        p.Ring({c.x - g * 0.02f, c.y - g * 0.02f}, g * 0.2f, g * 0.08f, white);
    } else {
        p.Polygon(Painter::Star(c, g, g * 0.45f, 5), white);
    }
}

}  // namespace

// Chooses the look by name: one exact name gets a gold bubble, a "bonus_box_" prefix a tinted
// glass one, and the rest a solid disc. The bubbles return early so that no disc is painted over
// them. All three take their glyph from FeatureGlyph.
void UiArt::GenericIcon(Painter& p, const std::string& name) {
    Frame f = FrameOf(p);
    const P2 c{f.cx, f.cy};
    if (name == "golden_weapon_box") {
        // The golden look of a weapons box: a gold bubble with a bright rim and a crate inside.
        const float r = f.s * 0.46f;
        p.Circle(c, r, Rgba::Hex(0xF5B82E, 0.9f));
        p.Ring(c, r * 0.95f, r * 0.1f, Rgba::Hex(0xFFF1A8));
        FeatureGlyph(p, name, c, f.s * 0.24f);
        // The glare is painted after the glyph, so it lies over the crate as a reflection on the
        // bubble would.
        p.Ellipse({c.x - r * 0.35f, c.y - r * 0.5f}, r * 0.3f, r * 0.16f, Rgba{1, 1, 1, 0.6f});
        return;
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and does not scan the whole name.
    if (name.rfind("bonus_box_", 0) == 0) {
        // A glass bubble on the board with the reward inside.
        const float r = f.s * 0.46f;
        // The last value is the alpha: at 0.55 what lies behind the icon shines through the
        // bubble.
        p.Circle(c, r, Rgba::Hsv(NameHue(name), 0.45f, 0.85f, 0.55f));
        p.Ring(c, r * 0.95f, r * 0.08f, Rgba{1, 1, 1, 0.8f});
        FeatureGlyph(p, name, c, f.s * 0.24f);
        p.Ellipse({c.x - r * 0.35f, c.y - r * 0.5f}, r * 0.3f, r * 0.16f, Rgba{1, 1, 1, 0.55f});
        return;
    }
    Disc(p, f, Rgba::Hsv(NameHue(name), 0.6f, 0.9f));
    FeatureGlyph(p, name, c, f.s * 0.22f);
}

void UiArt::Arrow(Painter& p) {
    Frame f = FrameOf(p);
    // A needle pointing up, with its pin at the bottom.
    const Rgba outline = Rgba::Hex(0x2B2262), body = Rgba::Hex(0xFFFFFF);
    const float hw = f.w * 0.45f;
    p.Polygon({{f.cx, f.h * 0.02f}, {f.cx + hw, f.h * 0.85f}, {f.cx - hw, f.h * 0.85f}}, outline);
    p.Polygon({{f.cx, f.h * 0.08f}, {f.cx + hw * 0.6f, f.h * 0.82f}, {f.cx - hw * 0.6f, f.h * 0.82f}}, body);
    // The pin is painted last to cover the middle of the needle's base. Its size depends on the
    // width alone: in a 20 x 100 frame its centre is at y = 90 and its radius 9.6, so it ends just
    // inside the picture.
    p.Circle({f.cx, f.h - f.w * 0.5f}, f.w * 0.48f, outline);
    p.Circle({f.cx, f.h - f.w * 0.5f}, f.w * 0.3f, Rgba::Hex(0xF5A623));
}

namespace {

// A ring sector pointing up, centred on the bottom middle of the frame: its outer radius is the
// frame's height and its half-angle follows from the frame's width (w = 2 h sin a), so a node
// sized for an angle draws that angle. `inset` pixels are left free along every edge.
void Sector(Painter& p, float innerFraction, float inset, Rgba colour) {
    Frame f = FrameOf(p);
    const float outer = f.h - inset, inner = f.h * innerFraction + inset;
    // The insets can use up the whole depth of a small ring; then nothing is drawn, as the two
    // arcs would swap places.
    if (outer <= inner || outer <= 0) return;
    // A frame as wide as it is high gives asin(0.5), so 30 degrees to each side. Widths above
    // twice the height are cut to 1, the limit of asin, and give a half circle. inset / outer is
    // the angle that the inset takes up at the outer radius.
    const float half = std::asin(std::min(1.0f, f.w / (2 * f.h))) - inset / outer;
    if (half <= 0) return;
    const int steps = 24;
    std::vector<P2> points;
    points.reserve(2 * (steps + 1));
    // The outer arc runs from right to left and the inner one below runs back, so the points form
    // one closed outline that does not cross itself. The sine is subtracted because y grows
    // downwards.
    for (int i = 0; i <= steps; ++i) {
        const float t = kPi / 2 - half + 2 * half * static_cast<float>(i) / steps;
        points.push_back({f.cx + outer * std::cos(t), f.h - outer * std::sin(t)});
    }
    // Swaps the outer arc's angular inset for the inner one's, so the gap along the sides keeps
    // its width in pixels. For a 100 x 100 frame with inner fraction 0.52 and inset 1, half is
    // 0.5135 and this 0.5047. The bounds avoid a division by almost zero and a negative angle.
    const float innerHalf = std::max(0.0f, half - inset / std::max(inner, 1.0f) + inset / outer);
    for (int i = steps; i >= 0; --i) {
        const float t = kPi / 2 - innerHalf + 2 * innerHalf * static_cast<float>(i) / steps;
        points.push_back({f.cx + inner * std::cos(t), f.h - inner * std::sin(t)});
    }
    p.Polygon(points, colour);
}

}  // namespace

void UiArt::ArrowScale(Painter& p) {
    // The dark fan the multiplier zones lie on.
    Sector(p, 0.42f, 0, Rgba::Hex(0x2B2262));
}

void UiArt::ArrowZone(Painter& p) {
    // One zone of the fan, white: the panel tints it with its multiplier's colour.
    Sector(p, 0.52f, std::max(0.75f, p.H() * 0.01f), Rgba::Hex(0xFFFFFF));
}

void UiArt::Placeholder(Painter& p) {
    Frame f = FrameOf(p);
    // A loud magenta and black checker with a frame: a missing picture is seen at once.
    const int cells = 4;
    // The cell sizes are fractions of the frame, so the checker fills it whatever its proportions.
    const float cw = f.w / cells, ch = f.h / cells;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            p.RoundRect(static_cast<float>(i) * cw, static_cast<float>(j) * ch, cw, ch, 0,
                        (i + j) % 2 ? Rgba::Hex(0x101010) : Rgba::Hex(0xFF00DC));
    // Drawn after the cells, as they reach the picture's edges and would cover the frame.
    p.RoundRectOutline(0, 0, f.w, f.h, 0, std::max(1.0f, f.s * 0.06f), Rgba::Hex(0xFFFFFF));
}

void UiArt::Tile(Painter& p, const std::string& name) {
    Frame f = FrameOf(p);
    // A pale colour derived from the name, so that tiles can be told apart and the same name gets
    // the same tile each time.
    Rgba c = Rgba::Hsv(NameHue(name), 0.35f, 0.85f);
    float r = std::max(2.0f, f.s * 0.15f);
    p.RoundRect(0, 0, f.w, f.h, r, c.Darker(0.35f).WithAlpha(0.9f));
    float b = std::max(1.0f, f.s * 0.05f);
    // The inner shape is inset by b and its corners are tightened by half of that, so the darker
    // shape beneath remains as a border around the curve too.
    p.RoundRect(b, b, f.w - 2 * b, f.h - 2 * b, r - b * 0.5f, 
                Painter::Vertical(0, f.h, c.Lighter(0.2f).WithAlpha(0.9f), c.WithAlpha(0.9f)));
}

}  // namespace render
