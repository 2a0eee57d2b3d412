/*
 * Paints the minigames' pictures as stacks of simple shapes on the Painter it is handed. Places
 * and sizes are fractions of the canvas width, height or shorter side, so a picture scales with
 * its canvas. Shapes laid down later cover earlier ones, which makes the order of calls the
 * layering. Nothing is kept between calls, and the scattered pieces are placed by index
 * arithmetic, so a repeated call draws the same picture.
 */
#include "render/MinigameArt.hpp"

#include <algorithm>

#include "render/Painter.hpp"

namespace render {

namespace {

float Side(Painter& p) { return std::min(p.W(), p.H()); }

}  // namespace

void MinigameArt::Pinata(Painter& p, int taps) {
    const float s = Side(p), cx = p.W() / 2, cy = p.H() / 2;
    // A donkey-like body of coloured bands on a string.
    p.Capsule({cx, 0}, {cx, cy - s * 0.3f}, s * 0.012f, Rgba::Hex(0xE0D0B0));
    p.Ellipse({cx, cy + s * 0.05f}, s * 0.36f, s * 0.26f, Rgba::Hex(0xFF5DA2));
    // Five bands 0.09 s apart, with hues 0.1 to 0.5 from top to bottom. The outer two run 0.3 s to
    // each side where the ellipse is only about 0.26 s wide, so their ends stick out past the
    // body.
    for (int band = -2; band <= 2; ++band)
        p.Capsule({cx - s * 0.3f, cy + s * 0.05f + band * s * 0.09f}, {cx + s * 0.3f, cy + s * 0.05f + band * s * 0.09f},
                  s * 0.025f, Rgba::Hsv(0.1f * static_cast<float>(band + 3), 0.8f, 1.f));
    p.Circle({cx + s * 0.3f, cy - s * 0.18f}, s * 0.13f, Rgba::Hex(0xFFC93C));
    // The legs start 0.25 s below the centre, just inside the body even for the outer pair, where
    // the ellipse ends at about 0.256 s, so no gap opens.
    for (float leg : {-0.22f, -0.08f, 0.08f, 0.22f})
        p.Capsule({cx + leg * s, cy + s * 0.25f}, {cx + leg * s, cy + s * 0.42f}, s * 0.035f, Rgba::Hex(0xFF8A3C));
    // One crack more for every tap.
    for (int i = 0; i < std::clamp(taps, 0, 6); ++i) {
        // Cracks fill two rows of three, left to right: the fifth tap has i = 4, so it lands in
        // the middle column (4 % 3 - 1 = 0) of the lower row.
        const float x = cx + (static_cast<float>(i % 3) - 1) * s * 0.18f;
        const float y = cy + (i < 3 ? -0.06f : 0.12f) * s;
        p.Polygon({{x - s * 0.05f, y - s * 0.07f}, {x + s * 0.01f, y}, {x - s * 0.02f, y + s * 0.01f},
                   {x + s * 0.05f, y + s * 0.08f}, {x - s * 0.03f, y + s * 0.005f}, {x, y - s * 0.005f}},
                  Rgba::Hex(0x3A1020));
    }
}

void MinigameArt::PinataHead(Painter& p) {
    const float s = Side(p), cx = p.W() / 2, cy = p.H() / 2;
    p.RoundRect(cx - s * 0.4f, cy - s * 0.3f, s * 0.8f, s * 0.7f, s * 0.1f, Rgba::Hex(0x8E5CFF));
    p.Circle({cx, cy}, s * 0.26f, Rgba::Hex(0xFFC93C));
    p.Circle({cx - s * 0.09f, cy - s * 0.05f}, s * 0.04f, Rgba::Hex(0x202020));
    p.Circle({cx + s * 0.09f, cy - s * 0.05f}, s * 0.04f, Rgba::Hex(0x202020));
    p.Ellipse({cx - s * 0.16f, cy - s * 0.3f}, s * 0.05f, s * 0.14f, Rgba::Hex(0xFF5DA2));
    p.Ellipse({cx + s * 0.16f, cy - s * 0.3f}, s * 0.05f, s * 0.14f, Rgba::Hex(0xFF5DA2));
}

void MinigameArt::Card(Painter& p, int face) {
    const float w = p.W(), h = p.H(), s = Side(p);
    const Rgba back = face == 0 ? Rgba::Hex(0x3B4CCA) : Rgba::Hex(0xFFF4D6);
    p.RoundRect(w * 0.04f, h * 0.03f, w * 0.92f, h * 0.94f, s * 0.08f, back);
    p.RoundRectOutline(w * 0.04f, h * 0.03f, w * 0.92f, h * 0.94f, s * 0.08f, s * 0.03f, Rgba::Hex(0xFFC93C));
    const P2 c{w / 2, h / 2};
    if (face == 0) {
        p.Ring(c, s * 0.25f, s * 0.04f, Rgba::Hex(0xFFC93C));
    } else if (face == 1) {
        p.Polygon({{c.x, c.y - s * 0.28f}, {c.x + s * 0.26f, c.y - s * 0.05f}, {c.x, c.y + s * 0.3f},
                   {c.x - s * 0.26f, c.y - s * 0.05f}},
                  Rgba::Hex(0x38D6F5));
    } else if (face == 2) {
        p.Ring(c, s * 0.28f, s * 0.05f, Rgba::Hex(0x2DB84D));
        p.Capsule(c, {c.x, c.y - s * 0.2f}, s * 0.03f, Rgba::Hex(0x2DB84D));
        p.Capsule(c, {c.x + s * 0.15f, c.y}, s * 0.03f, Rgba::Hex(0x2DB84D));
    }
}

void MinigameArt::Knife(Painter& p, int half) {
    const float w = p.W(), h = p.H();
    // The halves overlap a little: half 1 ends at 0.55 h, half 2 starts at 0.5 h. Half 1 stops
    // above the handle, which begins at 0.62 h and is skipped; in half 2 the three upper blade
    // points all lie at 0.5 h, giving a flat cut. Other values draw the whole knife.
    const float top = half == 2 ? h * 0.5f : 0, bottom = half == 1 ? h * 0.55f : h;
    // Blade up, handle down.
    if (top < h * 0.6f)
        p.Polygon({{w / 2, top}, {w * 0.85f, std::max(top, h * 0.12f)}, {w * 0.8f, std::min(bottom, h * 0.62f)},
                   {w * 0.2f, std::min(bottom, h * 0.62f)}, {w * 0.15f, std::max(top, h * 0.12f)}},
                  Rgba::Hex(0xD8DEE6));
    if (bottom > h * 0.62f) p.RoundRect(w * 0.25f, h * 0.62f, w * 0.5f, bottom - h * 0.62f, w * 0.15f, Rgba::Hex(0x7A4A24));
}

void MinigameArt::Slice(Painter& p) {
    const float w = p.W(), h = p.H(), s = Side(p);
    p.Capsule({w * 0.15f, h * 0.8f}, {w * 0.85f, h * 0.2f}, s * 0.05f, Rgba::Hex(0xFFFFFF, 0.9f), s * 0.04f);
}

void MinigameArt::Confetti(Painter& p) {
    const float w = p.W(), h = p.H(), s = Side(p);
    for (int i = 0; i < 24; ++i) {
        // 37 and 61 share no factor with 100, so no two of the 24 pieces get the same x or the
        // same y. Piece 3 gets 111 % 100 = 11 and 183 % 100 = 83, which puts it at 0.138 w and
        // 0.714 h.
        const float x = w * (0.05f + 0.8f * static_cast<float>((i * 37) % 100) / 100.f);
        const float y = h * (0.05f + 0.8f * static_cast<float>((i * 61) % 100) / 100.f);
        p.RoundRect(x, y, s * 0.14f, s * 0.07f, s * 0.015f, Rgba::Hsv(static_cast<float>(i) / 24.f, 0.8f, 1.f));
    }
}

void MinigameArt::DeadMinion(Painter& p) {
    const float w = p.W(), h = p.H(), s = Side(p);
    p.Capsule({w * 0.25f, h * 0.25f}, {w * 0.75f, h * 0.75f}, s * 0.05f, Rgba::Hex(0x505050, 0.85f));
    p.Capsule({w * 0.75f, h * 0.25f}, {w * 0.25f, h * 0.75f}, s * 0.05f, Rgba::Hex(0x505050, 0.85f));
}

}  // namespace render
