/*
 * Paints one picture for each kind of feature box. Box asks LookOf for the colours and for the
 * choice between a present and a chest, builds the shared body and lid, adds ribbon or bands, and
 * then lets Coin, QuestionMark or CrossedKnives put an emblem on the front. Nothing is kept
 * between calls, and later shapes cover earlier ones, so the emblem must follow the bands.
 */
#include "render/BoxArt.hpp"

#include <numbers>

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Look {
    Rgba body;
    Rgba band;      // the ribbon, or the chest's metal bands
    bool ribbon;    // a present's ribbon and bow, else a chest's lid and bands
};

// The switch has no default, so a compiler can warn when a new kind is left out. A value outside
// the enumeration falls through to a plain brown present with a red ribbon.
Look LookOf(BoxArt::Kind kind) {
    switch (kind) {
        case BoxArt::Kind::CoinsChest: return {Rgba::Hex(0xE0A21E), Rgba::Hex(0x8A5A12), false};
        case BoxArt::Kind::Mystery: return {Rgba::Hex(0x2B3A8C), Rgba::Hex(0x18204F), false};
        case BoxArt::Kind::Gift: return {Rgba::Hex(0xD9343A), Rgba::Hex(0xFFD447), true};
        case BoxArt::Kind::Knives: return {Rgba::Hex(0x2A2A33), Rgba::Hex(0x8C96A8), false};
        case BoxArt::Kind::PickABox: return {Rgba::Hex(0x2FB36A), Rgba::Hex(0xF6F1FF), true};
    }
    return {Rgba::Hex(0xC9853F), Rgba::Hex(0xE8413C), true};
}

// The darker disc lies 0.08 of the radius lower and shows as the coin's thick lower edge.
void Coin(Painter& p, P2 c, float r) {
    p.Circle({c.x, c.y + r * 0.08f}, r, Rgba::Hex(0x9A5A08));
    p.Circle(c, r, Rgba::Hex(0xFFD75A));
    p.Ring(c, r * 0.7f, r * 0.12f, Rgba::Hex(0xC97A0E));
    p.Polygon(Painter::Star(c, r * 0.45f, r * 0.2f, 5), Rgba::Hex(0xFFF3B8));
}

void QuestionMark(Painter& p, P2 c, float s, Rgba colour) {
    const float r = s * 0.14f, t = s * 0.075f;
    const P2 hook{c.x, c.y - s * 0.1f};
    // With y pointing down the arc starts at the left, passes over the top and the right, and
    // stops after 261 degrees just short of the bottom. The stem below starts at about that point,
    // so the two join.
    p.Arc(hook, r, t, kPi, kPi * 2.45f, colour);
    p.Capsule({hook.x + r * 0.15f, hook.y + r}, {hook.x, hook.y + r + s * 0.08f}, t / 2, colour);
    p.Circle({c.x, c.y + s * 0.2f}, t * 0.7f, colour);
}

void CrossedKnives(Painter& p, P2 c, float s) {
    const Rgba blade = Rgba::Hex(0xE9EEF5), edge = Rgba::Hex(0x9AA6B8), handle = Rgba::Hex(0x7A3B1C);
    for (float side : {-1.f, 1.f}) {
        // A blade from a lower corner up to the opposite upper corner, its handle at the foot.
        const P2 foot{c.x + side * s * 0.22f, c.y + s * 0.22f}, tip{c.x - side * s * 0.2f, c.y - s * 0.22f};
        // The guard sits 30% of the way from foot to tip, where the handle ends and the blade
        // begins.
        const P2 guard{foot.x + (tip.x - foot.x) * 0.3f, foot.y + (tip.y - foot.y) * 0.3f};
        p.Capsule(guard, tip, s * 0.05f, edge);
        p.Capsule(guard, tip, s * 0.032f, blade);
        p.Capsule(foot, guard, s * 0.045f, handle);
        // The line from foot to tip turned by a quarter and scaled to 0.18 of its length, so the
        // crossbar stands square to the blade. For s = 100 and side 1 the line is (-42, -44) and
        // this is (7.92, -7.56).
        const P2 across{-(tip.y - foot.y) * 0.18f, (tip.x - foot.x) * 0.18f};
        p.Capsule({guard.x - across.x, guard.y - across.y}, {guard.x + across.x, guard.y + across.y}, s * 0.025f,
                  Rgba::Hex(0xFFD447));
    }
}

}  // namespace

void BoxArt::Box(Painter& p, Kind kind) {
    const Frame f = FrameOf(p);
    const Look look = LookOf(kind);
    const float s = f.s * 0.86f;
    // The body is moved down a little because a present's bow rises above its top edge.
    const float x = f.cx - s / 2, y = f.cy - s / 2 + f.s * 0.04f;
    const Rgba outline = look.body.Darker(0.55f);
    const float r = s * 0.12f, o = s * 0.04f;
    p.RoundRect(x, y + s * 0.04f, s, s * 0.96f, r, Rgba{0, 0, 0, 0.3f}, s * 0.03f);
    p.RoundRect(x, y, s, s, r, outline);
    p.RoundRect(x + o, y + o, s - 2 * o, s - 2 * o, r * 0.8f,
                Painter::Vertical(y, y + s, look.body.Lighter(0.2f), look.body.Darker(0.15f)));
    // The lid.
    const float lid = look.ribbon ? s * 0.3f : s * 0.36f;
    p.RoundRect(x - s * 0.03f, y, s * 1.06f, lid, r, outline);
    p.RoundRect(x, y + o * 0.6f, s, lid - 1.6f * o, r * 0.8f,
                Painter::Vertical(y, y + lid, look.body.Lighter(0.35f), look.body));
    // The emblem's centre, slightly above the middle of the area under the lid. For a chest it
    // lies at 0.36 + 0.64 * 0.48, about 0.67 of the height, so the coin spans roughly 0.47 to
    // 0.87.
    const P2 front{f.cx, y + lid + (s - lid) * 0.48f};
    if (look.ribbon) {
        p.RoundRect(f.cx - s * 0.09f, y, s * 0.18f, s, s * 0.03f, look.band.Darker(0.35f));
        p.RoundRect(f.cx - s * 0.07f, y, s * 0.14f, s, s * 0.02f, look.band);
        for (float side : {-1.f, 1.f}) {
            p.Ellipse({f.cx + side * s * 0.17f, y - s * 0.02f}, s * 0.16f, s * 0.1f, look.band.Darker(0.35f));
            p.Ellipse({f.cx + side * s * 0.17f, y - s * 0.025f}, s * 0.13f, s * 0.075f, look.band);
        }
        p.Circle({f.cx, y}, s * 0.07f, look.band.Lighter(0.3f));
        if (kind == Kind::PickABox)  // dots on the paper
            for (P2 d : {P2{x + s * 0.2f, y + s * 0.5f}, P2{x + s * 0.8f, y + s * 0.5f}, P2{x + s * 0.25f, y + s * 0.8f},
                         P2{x + s * 0.75f, y + s * 0.8f}})
                p.Circle(d, s * 0.05f, Rgba::Hex(0xB8F5C9));
    } else {
        // A chest: bands down the sides and a clasp in the middle of the lid's edge.
        for (float bx : {x + s * 0.16f, x + s * 0.84f})
            p.RoundRect(bx - s * 0.05f, y, s * 0.1f, s, s * 0.02f, look.band);
        // This band straddles the lid's lower edge, from one outline width above it to 0.6 of a
        // width below, and hides the seam.
        p.RoundRect(x, y + lid - o, s, o * 1.6f, o * 0.5f, look.band);
    }
    switch (kind) {
        case Kind::CoinsChest: Coin(p, front, s * 0.2f); break;
        case Kind::Mystery:
            // The dark copy goes first and slightly lower, as a shadow that lifts the yellow mark
            // off the blue.
            QuestionMark(p, {front.x, front.y + s * 0.02f}, s * 1.1f, Rgba::Hex(0x2A1C00));
            QuestionMark(p, front, s * 1.1f, Rgba::Hex(0xFFD447));
            break;
        case Kind::Knives: CrossedKnives(p, front, s * 1.15f); break;
        // Presents carry no emblem, as the ribbon already runs down the middle of the front.
        case Kind::Gift:
        case Kind::PickABox: break;
    }
    p.RoundRect(x + s * 0.08f, y + s * 0.4f, s * 0.08f, s * 0.4f, s * 0.04f, Rgba{1, 1, 1, 0.16f});
}

}  // namespace render
