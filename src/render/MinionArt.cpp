/*
 * Draws a minion's portrait from its level alone. DesignOf turns the level into a hue, body and
 * face by plain arithmetic; Paint adds colours and sizes, packs them with the body's outline into
 * one Sketch and hands it to the layer painters from back to front. Finer variation comes from a
 * hash of level and index, not from a running generator, so a level looks the same each time and
 * no layer depends on what another has drawn from it. The outline is a signed distance, negative
 * inside, which lets patterns be cut to the body.
 */
#include "render/MinionArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The SplitMix64 step. Its unsigned arithmetic wraps on purpose, and neighbouring inputs come out
// unrelated, which Rnd needs because it is fed consecutive levels and indices.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The i-th pseudo-random fraction of a level, in 0..1.
float Rnd(int level, int i) {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(level) * 1315423911ull +
                          static_cast<std::uint64_t>(i) * 2654435761ull);
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below
    // 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

// Minimum of two distances with a rounded joint. Where a and b differ by k or more it is the plain
// minimum; closer than that it dips lower, by k / 4 at a == b, so a = b = 0 with k = 0.12 gives
// -0.03 and the seam between two shapes is filled in. k must be positive, as it divides.
float SmoothMin(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

using Sdf = std::function<float(float, float)>;

// The lowest level at which each ornament shows. DesignOf counts these gates, so a new one has to
// join its list as well.
constexpr int kSpots = 8, kHead = 15, kBelly = 40, kSpikes = 60, kStripes = 100, kHalo = 120,
              kGems = 180, kGlow = 200, kCrown = 250, kRays = 330, kSparkles = 420, kGoldRim = 450;

}  // namespace

// The level leads the string, so two levels never share a signature. The hue is cut to whole
// thousandths: 0.6482 and 0.6488 both give 648.
std::string MinionArt::Design::Signature() const {
    return std::to_string(level) + ":" + std::to_string(static_cast<int>(hue * 1000)) + "/" +
           std::to_string(body) + "/" + std::to_string(sides) + "/" + std::to_string(eyes) + "/" +
           std::to_string(mouth) + "/" + std::to_string(head) + "/" + std::to_string(ornaments);
}

// The level is clamped first, so the divisions below see no negative number. Level 20 gives hue
// 0.39, body 2, variant 3 and so 8 corners, eyes (10 + 1) % 4 = 3, mouth (6 + 1) % 3 = 1, head (4
// + 0) % 3 = 1 and two ornaments.
MinionArt::Design MinionArt::DesignOf(int level) {
    level = std::clamp(level, 0, kLevels - 1);
    Design d;
    d.level = level;
    // Steps of the golden ratio's fraction move the hue about 0.38 of the circle from one level to
    // the next, so neighbours differ clearly and long runs spread evenly.
    d.hue = std::fmod(static_cast<float>(level) * 0.6180339887f + 0.03f, 1.0f);
    d.body = level % 6;
    // Grows once per round of six bodies: body 2 has 5 corners at level 2 and 6 at level 8.
    int variant = (level / 6) % 4;
    if (d.body == 2) d.sides = 5 + variant;      // 5..8 corners
    if (d.body == 4) d.sides = 5 + variant;      // 5..8 petals
    if (d.body == 5) d.sides = 5 + variant % 3;  // 5..7 points
    d.eyes = (level / 2 + level / 13) % 4;
    d.mouth = (level / 3 + level / 17) % 3;
    // -1 matches no branch in PaintHead, so levels below kHead have a bare head.
    d.head = level >= kHead ? (level / 5 + level / 29) % 3 : -1;
    // Counts the gates reached, not the shapes visible: the halo still counts once the crown has
    // replaced it.
    for (int gate : {kSpots, kHead, kBelly, kSpikes, kStripes, kHalo, kGems, kGlow, kCrown, kRays,
                     kSparkles, kGoldRim})
        if (level >= gate) ++d.ornaments;
    if (level == MinionArt::kLevels - 1) ++d.ornaments;  // the rainbow
    return d;
}

namespace {

// What every layer of one minion's picture is drawn with: its design, where it sits, its colours
// and the body's outline.
struct Sketch {
    Painter& p;
    MinionArt::Design d;
    float s, R, line, spin;
    P2 c;
    Rgba base, light, dark, accent, gold, ink, outline;
    Sdf body;
    // The box PaintBody fills within, 1.5 R each way from c; a body that reached further would be
    // cut off.
    float x0, y0, x1, y1;
};

// The body's outline as a signed distance.
Sdf BodyShape(const MinionArt::Design& d, P2 c, float R) {
    // The lambdas capture by value, because the returned function is called after this call and
    // its locals have ended.
    Sdf body;
    switch (d.body) {
        case 0:
            body = [=](float x, float y) {
                return Painter::SdEllipse(x, y, c, R * 1.04f, R * 0.96f);
            };
            break;
        case 1:
            body = [=](float x, float y) {
                return Painter::SdRoundRect(x, y, c.x, c.y, R * 0.93f, R * 0.9f, R * 0.4f);
            };
            break;
        case 2: {
            // Subtracting 0.14 R from the distance grows the polygon by that much and rounds its
            // corners. Even counts are turned by half the angle between corners, 30 degrees for
            // six.
            auto poly = Painter::RegularPolygon(
                c, R * 0.9f, d.sides, d.sides % 2 ? 0 : kPi / static_cast<float>(d.sides));
            body = [=](float x, float y) { return Painter::SdPolygon(x, y, poly) - R * 0.14f; };
            break;
        }
        case 3: {
            // The tip's lower corners lie about 0.7 R from the circle's centre, inside its 0.86 R,
            // so only the point shows, and SmoothMin melts its sides into the round.
            std::vector<P2> tip{{c.x, c.y - R * 1.12f},
                                {c.x + R * 0.62f, c.y - R * 0.2f},
                                {c.x - R * 0.62f, c.y - R * 0.2f}};
            body = [=](float x, float y) {
                return SmoothMin(Painter::SdCircle(x, y, {c.x, c.y + R * 0.12f}, R * 0.86f),
                                 Painter::SdPolygon(x, y, tip), R * 0.25f);
            };
            break;
        }
        case 4: {
            int n = d.sides;
            body = [=](float x, float y) {
                float v = Painter::SdCircle(x, y, c, R * 0.78f);
                for (int i = 0; i < n; ++i) {
                    // Starts at -pi/2, straight up since y grows downwards. Petal centres (0.66 R
                    // out) lie inside the core (0.78 R), so the petals join it whatever their
                    // number.
                    float a = -kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
                    v = SmoothMin(
                        v,
                        Painter::SdCircle(
                            x, y, {c.x + R * 0.66f * std::cos(a), c.y + R * 0.66f * std::sin(a)},
                            R * 0.34f),
                        R * 0.12f);
                }
                return v;
            };
            break;
        }
        default: {
            auto star = Painter::Star(c, R * 1.08f, R * 0.8f, d.sides);
            body = [=](float x, float y) { return Painter::SdPolygon(x, y, star) - R * 0.1f; };
            break;
        }
    }
    return body;
}

// Behind the body: rays, glow, spikes.
void PaintBehind(const Sketch& k) {
    Painter& p = k.p;
    const int L = k.d.level;
    const float R = k.R, spin = k.spin;
    const P2 c = k.c;
    const Rgba dark = k.dark, accent = k.accent, gold = k.gold;

    // Each ray fills half of its slot, pi / n out of 2 pi / n, so gaps are as wide as rays. One
    // ray is added every 20 levels: level 390 has 10 + 60 / 20 = 13.
    if (L >= kRays) {
        int n = 10 + (L - kRays) / 20;
        for (int i = 0; i < n; ++i) {
            float a0 = spin + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            float a1 = a0 + kPi / static_cast<float>(n);
            float r = R * 1.5f;
            Rgba ray = L == MinionArt::kLevels - 1
                           ? Rgba::Hsv(static_cast<float>(i) / static_cast<float>(n), 0.7f, 1.0f)
                           : accent;
            p.Polygon({c,
                       {c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                       {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}},
                      Painter::Radial(c, r, ray.WithAlpha(0.75f), ray.WithAlpha(0.0f)));
        }
    }
    if (L >= kGlow)
        p.Circle(c, R * 1.3f,
                 Painter::Radial(c, R * 1.35f, accent.WithAlpha(0.55f), accent.WithAlpha(0.0f)));
    // The rings step out by 0.045 R but are 0.05 R thick, so neighbours overlap and nothing shows
    // between the colours.
    if (L == MinionArt::kLevels - 1) {
        for (int i = 0; i < 6; ++i)
            p.Ring(c, R * (1.2f + 0.045f * static_cast<float>(i)), R * 0.05f,
                   Rgba::Hsv(static_cast<float>(i) / 6, 0.8f, 1.0f));
    }
    if (L >= kSpikes) {
        // Runs from 5 to 10 and starts over every 180 levels: level 150 gives 5 + 3 = 8.
        int n = 5 + ((L - kSpikes) / 30) % 6;
        float len = R * (1.22f + 0.08f * Rnd(L, 5));
        for (int i = 0; i < n; ++i) {
            float a = spin + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            // Half the angle a spike spans at its base; 0.55 of half a slot leaves gaps between
            // spikes. The base corners at 0.7 R vanish under the body, which is painted later.
            float w = kPi / static_cast<float>(n) * 0.55f;
            std::vector<P2> spike{
                {c.x + R * 0.7f * std::cos(a - w), c.y + R * 0.7f * std::sin(a - w)},
                {c.x + len * std::cos(a), c.y + len * std::sin(a)},
                {c.x + R * 0.7f * std::cos(a + w), c.y + R * 0.7f * std::sin(a + w)}};
            p.Polygon(spike, L >= kGoldRim ? gold.Darker(0.2f) : dark);
            std::vector<P2> inner{
                spike[0],
                {c.x + (len - R * 0.1f) * std::cos(a), c.y + (len - R * 0.1f) * std::sin(a)},
                spike[2]};
            p.Polygon(inner, accent.Darker(0.1f));
        }
    }
}

// The head piece, under the body's outline so it seems to grow from it.
void PaintHead(const Sketch& k) {
    Painter& p = k.p;
    const MinionArt::Design& d = k.d;
    const float R = k.R, line = k.line;
    const P2 c = k.c;
    const Rgba base = k.base, accent = k.accent, outline = k.outline;

    if (d.head == 0) {
        for (float side : {-1.0f, 1.0f}) {
            std::vector<P2> horn{{c.x + side * R * 0.25f, c.y - R * 0.72f},
                                 {c.x + side * R * 0.78f, c.y - R * 1.35f},
                                 {c.x + side * R * 0.68f, c.y - R * 0.45f}};
            p.PolygonOutline(horn, line * 2, outline);
            p.Polygon(horn, Painter::Vertical(c.y - R * 1.35f, c.y - R * 0.45f,
                                              accent.Lighter(0.5f), accent));
        }
    } else if (d.head == 1) {
        for (float side : {-1.0f, 1.0f}) {
            P2 ear{c.x + side * R * 0.66f, c.y - R * 0.72f};
            p.Circle(ear, R * 0.3f + line, outline);
            p.Circle(ear, R * 0.3f, base);
            p.Circle(ear, R * 0.16f, accent.Lighter(0.3f));
        }
    } else if (d.head == 2) {
        for (float side : {-1.0f, 1.0f}) {
            P2 from{c.x + side * R * 0.22f, c.y - R * 0.7f},
                to{c.x + side * R * 0.5f, c.y - R * 1.3f};
            p.Capsule(from, to, R * 0.05f + line / 2, outline);
            p.Capsule(from, to, R * 0.05f, base.Darker(0.2f));
            p.Circle(to, R * 0.13f + line / 2, outline);
            p.Circle(to, R * 0.13f, accent);
            p.Circle({to.x - R * 0.04f, to.y - R * 0.04f}, R * 0.04f, Rgba{1, 1, 1, 0.8f});
        }
    }
}

// The body: outline, a lit gradient, then patterns that stay inside it.
void PaintBody(const Sketch& k) {
    Painter& p = k.p;
    const int L = k.d.level;
    const float R = k.R, line = k.line, x0 = k.x0, y0 = k.y0, x1 = k.x1, y1 = k.y1;
    const P2 c = k.c;
    const Rgba base = k.base, light = k.light, accent = k.accent, outline = k.outline;
    const Sdf& body = k.body;
    // The larger of two signed distances is negative only where both are, so the result is the
    // overlap of shape and body. A point 2 inside a spot but 3 outside the body gives max(-2, 3) =
    // 3 and stays unpainted.
    auto inside = [&](Sdf shape) {
        return [shape, body](float x, float y) { return std::max(shape(x, y), body(x, y)); };
    };

    // Taking line off the distance widens the body by that much; the gradient fill that follows
    // covers all but this rim.
    p.Fill(
        x0, y0, x1, y1, [&](float x, float y) { return body(x, y) - line; }, outline);
    const P2 lit{c.x - R * 0.35f, c.y - R * 0.45f};
    p.Fill(x0, y0, x1, y1, body, [=](float x, float y) {
        // Two ramps that meet at base, so no step shows: light to base up to t = 0.45, then base
        // to its darker shade. At 0.95 R from the lit point t is 0.5, which is 0.05 / 0.55, about
        // 0.09, along the second ramp.
        float t = std::clamp(std::hypot(x - lit.x, y - lit.y) / (R * 1.9f), 0.0f, 1.0f);
        return t < 0.45f ? light.Mix(base, t / 0.45f)
                         : base.Mix(base.Darker(0.35f), (t - 0.45f) / 0.55f);
    });
    if (L >= kStripes) {
        // The second stripe joins at level 260. The ends lie 1.2 R out, beyond the body, and
        // inside() trims them.
        int n = std::min(2, 1 + (L - kStripes) / 160);
        for (int i = 0; i < n; ++i) {
            float y = c.y - R * (0.62f - 0.14f * static_cast<float>(i));
            P2 a{c.x - R * 1.2f, y + R * 0.1f}, b{c.x + R * 1.2f, y - R * 0.1f};
            p.Fill(x0, y0, x1, y1, inside([=](float x, float yy) {
                       return Painter::SdSegment(x, yy, a, b) - R * 0.045f;
                   }),
                   accent.WithAlpha(0.55f));
        }
    }
    if (L >= kSpots) {
        int n = 2 + (L / 8) % 4;
        for (int i = 0; i < n; ++i) {
            // Angle, distance and size use separate index ranges: with at most 5 spots, 10 + i, 20
            // + i and 30 + i never meet, so the values do not echo one another. A spot may cross
            // the edge, where inside() cuts it.
            float a = Rnd(L, 10 + i) * 2 * kPi, r = R * (0.55f + 0.35f * Rnd(L, 20 + i));
            P2 q{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            float size = R * (0.1f + 0.1f * Rnd(L, 30 + i));
            p.Fill(x0, y0, x1, y1,
                   inside([=](float x, float y) { return Painter::SdCircle(x, y, q, size); }),
                   base.Darker(0.28f).WithAlpha(0.7f));
        }
    }
    if (L >= kBelly) {
        P2 q{c.x, c.y + R * 0.55f};
        p.Fill(x0, y0, x1, y1, inside([=](float x, float y) {
                   return Painter::SdEllipse(x, y, q, R * 0.6f, R * 0.42f);
               }),
               light.Mix(Rgba::Hex(0xFFF4DC), 0.5f).WithAlpha(0.8f));
    }
    // Gloss.
    p.Fill(x0, y0, x1, y1, inside([=](float x, float y) {
               return Painter::SdEllipse(x, y, {lit.x, lit.y - R * 0.05f}, R * 0.38f, R * 0.2f);
           }),
           Rgba{1, 1, 1, 0.35f});
}

// Places eyes, mouth and cheeks by offsets in R from the centre, without looking at the body's
// shape, so a face sits alike on all of them. It has to run after PaintBody, whose fill would
// cover it.
void PaintFace(const Sketch& k) {
    Painter& p = k.p;
    const MinionArt::Design& d = k.d;
    const int L = k.d.level;
    const float R = k.R, line = k.line;
    const P2 c = k.c;
    const Rgba ink = k.ink;

    const float eyeY = c.y - R * 0.08f, eyeDx = R * 0.36f;
    // One shift shared by the pupils, so both eyes look the same way. It is at most 0.04 R
    // sideways and runs from -0.018 R to 0.042 R downwards, small enough to keep a pupil inside
    // its white.
    const P2 look{(Rnd(L, 6) - 0.5f) * R * 0.08f, (Rnd(L, 7) - 0.3f) * R * 0.06f};
    auto roundEye = [&](P2 e, float r) {
        p.Circle(e, r + line * 0.6f, ink);
        p.Circle(e, r, Rgba::Hex(0xFFFFFF));
        p.Circle({e.x + look.x, e.y + look.y}, r * 0.52f, ink);
        p.Circle({e.x + look.x - r * 0.2f, e.y + look.y - r * 0.22f}, r * 0.18f,
                 Rgba::Hex(0xFFFFFF));
    };
    switch (d.eyes) {
        case 0:
            roundEye({c.x - eyeDx, eyeY}, R * 0.2f);
            roundEye({c.x + eyeDx, eyeY}, R * 0.2f);
            break;
        case 1:
            for (float side : {-1.0f, 1.0f})
                p.Arc({c.x + side * eyeDx, eyeY + R * 0.06f}, R * 0.13f, R * 0.075f, kPi * 1.05f,
                      kPi * 1.95f, ink);
            break;
        case 2:
            roundEye({c.x, eyeY - R * 0.04f}, R * 0.3f);
            break;
        default:
            roundEye({c.x - eyeDx, eyeY + R * 0.03f}, R * 0.18f);
            roundEye({c.x + eyeDx, eyeY + R * 0.03f}, R * 0.18f);
            // The brows drop from 0.28 R above the eye line at the outer end to 0.17 R at the
            // inner one, which gives a cross look.
            p.Capsule({c.x - eyeDx - R * 0.2f, eyeY - R * 0.28f},
                      {c.x - eyeDx + R * 0.16f, eyeY - R * 0.17f}, R * 0.05f, ink);
            p.Capsule({c.x + eyeDx + R * 0.2f, eyeY - R * 0.28f},
                      {c.x + eyeDx - R * 0.16f, eyeY - R * 0.17f}, R * 0.05f, ink);
            break;
    }
    const P2 mouth{c.x, c.y + R * 0.3f};
    switch (d.mouth) {
        case 0:
            p.Arc({mouth.x, mouth.y - R * 0.1f}, R * 0.2f, R * 0.065f, kPi * 0.18f, kPi * 0.82f,
                  ink);
            break;
        case 1:
            p.Ellipse(mouth, R * 0.15f, R * 0.12f, ink);
            p.Ellipse({mouth.x, mouth.y + R * 0.06f}, R * 0.09f, R * 0.05f, Rgba::Hex(0xFF6F91));
            break;
        default:
            p.Ellipse(mouth, R * 0.24f, R * 0.1f, ink);
            for (float side : {-1.0f, 1.0f})
                p.Polygon({{mouth.x + side * R * 0.15f, mouth.y - R * 0.07f},
                           {mouth.x + side * R * 0.05f, mouth.y - R * 0.07f},
                           {mouth.x + side * R * 0.1f, mouth.y + R * 0.05f}},
                          Rgba::Hex(0xFFFFFF));
            break;
    }
    if (d.eyes != 2) {
        for (float side : {-1.0f, 1.0f})
            p.Ellipse({c.x + side * R * 0.6f, c.y + R * 0.2f}, R * 0.13f, R * 0.08f,
                      Rgba::Hex(0xFF6F91, 0.45f));
    }
}

// In front: halo, crown, gems, sparkles.
void PaintFront(const Sketch& k) {
    Painter& p = k.p;
    const int L = k.d.level;
    const float R = k.R, line = k.line;
    const P2 c = k.c;
    const Rgba accent = k.accent, gold = k.gold;

    // The crown takes the halo's place, as both sit above the head. The thicker dark ring goes
    // first and shows as an edge around the lighter one.
    if (L >= kHalo && L < kCrown) {
        p.EllipseRing({c.x, c.y - R * 1.18f}, R * 0.52f, R * 0.14f, R * 0.11f, gold.Darker(0.3f));
        p.EllipseRing({c.x, c.y - R * 1.2f}, R * 0.52f, R * 0.14f, R * 0.07f, gold.Lighter(0.3f));
    }
    if (L >= kCrown) {
        float by = c.y - R * 0.78f, w = R * 0.62f, top = by - R * 0.5f;
        std::vector<P2> crown{{c.x - w, by},
                              {c.x - w * 1.08f, top},
                              {c.x - w * 0.5f, by - R * 0.22f},
                              {c.x, top - R * 0.12f},
                              {c.x + w * 0.5f, by - R * 0.22f},
                              {c.x + w * 1.08f, top},
                              {c.x + w, by}};
        p.PolygonOutline(crown, line * 2, gold.Darker(0.5f));
        p.Polygon(crown, Painter::Vertical(top, by, gold.Lighter(0.5f), gold.Darker(0.1f)));
        p.Circle({c.x, by - R * 0.12f}, R * 0.09f, accent);
        p.Circle({c.x - w * 0.62f, by - R * 0.08f}, R * 0.06f, accent.Darker(0.2f));
        p.Circle({c.x + w * 0.62f, by - R * 0.08f}, R * 0.06f, accent.Darker(0.2f));
    }
    if (L >= kGems) {
        int n = std::min(6, 1 + (L - kGems) / 55);
        for (int i = 0; i < n; ++i) {
            // Gems sit at the middles of n equal slots between 0.15 pi and 0.85 pi: a single gem
            // hangs at 0.5 pi, straight below, and two sit at 0.325 pi and 0.675 pi.
            float a = kPi * 0.15f + kPi * 0.7f * (static_cast<float>(i) + 0.5f) /
                                        static_cast<float>(n);  // lower arc
            // The 0.9 flattens the arc. On a square canvas a gem straight below ends 0.04 + (1.152
            // + 0.15) * 0.33 = 0.47 s under the middle; without the factor it would be 0.51 s,
            // past the edge.
            P2 q{c.x + R * 1.28f * std::cos(a), c.y + R * 1.28f * std::sin(a) * 0.9f};
            auto gem = Painter::RegularPolygon(q, R * 0.15f, 4);
            p.PolygonOutline(gem, line * 1.5f, accent.Darker(0.5f));
            p.Polygon(gem, Painter::Vertical(q.y - R * 0.15f, q.y + R * 0.15f,
                                             accent.Lighter(0.55f), accent));
        }
    }
    if (L >= kSparkles) {
        // Starts with 3 stars and adds one every 28 levels, so level 448 has 4.
        int n = 3 + (L - kSparkles) / 28;
        for (int i = 0; i < n; ++i) {
            float a = Rnd(L, 40 + i) * 2 * kPi, r = R * (1.25f + 0.2f * Rnd(L, 50 + i));
            P2 q{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            float size = R * (0.1f + 0.08f * Rnd(L, 60 + i));
            p.Polygon(Painter::Star(q, size, size * 0.28f, 4), Rgba{1, 1, 0.9f, 0.95f});
        }
    }
}

}  // namespace

// Derives the colours and sizes the layers share, then runs them. The hash is fed the clamped
// d.level, not the argument, so a level out of range looks exactly like the nearest valid one.
void MinionArt::Paint(Painter& p, int level) {
    const Design d = DesignOf(level);
    const int L = d.level;
    const float s = std::min(p.W(), p.H());
    // Set 0.04 s below the middle, because the crown reaches further up (1.4 R) than the gems
    // reach down (about 1.3 R).
    const P2 c{p.W() / 2, p.H() / 2 + s * 0.04f};
    const float R = s * 0.33f;

    const float sat = 0.55f + 0.35f * Rnd(L, 1);
    const Rgba base = Rgba::Hsv(d.hue, sat, 0.88f + 0.1f * Rnd(L, 2));
    const Rgba light = Rgba::Hsv(d.hue, sat * 0.45f, 1.0f);
    const Rgba dark = Rgba::Hsv(d.hue, std::min(1.0f, sat + 0.2f), 0.36f);
    // Lands 0.42 to 0.58 of the circle away from the base hue, near its opposite. The sum can pass
    // 1 and is not wrapped here, so Hsv has to accept that.
    const float accentHue = d.hue + 0.42f + 0.16f * Rnd(L, 3);
    const Rgba accent = Rgba::Hsv(accentHue, 0.75f, 1.0f);
    const Rgba gold = Rgba::Hex(0xFFD447);
    const Rgba ink = Rgba::Hex(0x1E1433);
    const float spin = Rnd(L, 4) * 2 * kPi;

    const Rgba outline = L >= kGoldRim ? gold.Darker(0.25f) : dark;
    const float line = std::max(1.2f, s * 0.028f);
    // Filled by position, so the values must follow the order of Sketch's fields.
    const Sketch k{p,
                   d,
                   s,
                   R,
                   line,
                   spin,
                   c,
                   base,
                   light,
                   dark,
                   accent,
                   gold,
                   ink,
                   outline,
                   BodyShape(d, c, R),
                   c.x - R * 1.5f,
                   c.y - R * 1.5f,
                   c.x + R * 1.5f,
                   c.y + R * 1.5f};
    // PaintHead comes before PaintBody so that the body covers the roots of horns, ears and
    // feelers.
    PaintBehind(k);
    PaintHead(k);
    PaintBody(k);
    PaintFace(k);
    PaintFront(k);
}

}  // namespace render
