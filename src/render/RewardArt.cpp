/*
 * Composes reward pictures from a backdrop and a currency icon borrowed from the shared interface
 * art. The gem pictures paint their icon into a bitmap of its own and blend it over the backdrop,
 * while the coin picture paints both layers straight onto the painter.
 */
#include "render/RewardArt.hpp"

#include <algorithm>
#include <string>

#include "render/BoardArt.hpp"
#include "render/UiArt.hpp"

namespace render {

namespace {

// Paints `draw` into a square of `fraction` of the shorter side, centred at (cx, cy) of p.
template <typename Draw>
void Inset(Painter& p, float fraction, float cx, float cy, Draw draw) {
    const Frame f = FrameOf(p);
    // A tiny target still gets a one-pixel icon; a shorter side of 100 at fraction 0.6 gives 60.
    const int side = std::max(1, static_cast<int>(f.s * fraction));
    Bitmap icon(side, side);
    Painter ip(icon);
    draw(ip);
    const int ox = static_cast<int>(cx - static_cast<float>(side) / 2), oy = static_cast<int>(cy - static_cast<float>(side) / 2);
    for (int y = 0; y < side; ++y) {
        // Pixels are written through a raw row pointer, so rows and columns off the target are
        // skipped here.
        if (oy + y < 0 || oy + y >= p.Target().height) continue;
        std::uint32_t* row = p.Target().Row(oy + y);
        for (int x = 0; x < side; ++x)
            if (ox + x >= 0 && ox + x < p.Target().width) row[ox + x] = BlendOver(row[ox + x], icon.At(x, y));
    }
}

}  // namespace

void RewardArt::GemCard(Painter& p) {
    // The card's face as the others have it, with the gem in the middle.
    const float w = p.W(), h = p.H(), s = std::min(w, h);
    p.RoundRect(w * 0.04f, h * 0.03f, w * 0.92f, h * 0.94f, s * 0.08f, Rgba::Hex(0xFFF4D6));
    p.RoundRectOutline(w * 0.04f, h * 0.03f, w * 0.92f, h * 0.94f, s * 0.08f, s * 0.03f, Rgba::Hex(0xFFC93C));
    Inset(p, 0.62f, p.W() / 2, p.H() / 2, [](Painter& ip) { UiArt::Gem(ip); });
}

void RewardArt::GemUpgradeIcon(Painter& p) {
    const Frame f = FrameOf(p);
    const P2 c{f.cx, f.cy};
    const float r = f.s * 0.46f;
    const Rgba colour = Rgba::Hex(0x6E4BD8);
    // Painted first and slightly lower, so the discs that follow cover most of the shadow.
    p.Circle({c.x, c.y + f.s * 0.025f}, r, Rgba{0, 0, 0, 0.3f}, f.s * 0.02f);
    p.Circle(c, r, colour.Darker(0.45f));
    p.Circle(c, r * 0.9f, Painter::Vertical(c.y - r, c.y + r, colour.Lighter(0.3f), colour.Darker(0.1f)));
    Inset(p, 0.6f, f.cx, f.cy, [](Painter& ip) { UiArt::Gem(ip); });
}

void RewardArt::X2CoinsGlow(Painter& p) {
    // The glow goes first because the icon must lie over it.
    BoardArt::Glow(p);
    UiArt::GenericIcon(p, "icon_x2_coins");
}

}  // namespace render
