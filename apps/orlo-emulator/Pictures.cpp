/*
 * Paints two kinds of square picture pixel by pixel and returns them as PNG bytes. A pixel's
 * colour follows from its offset to the centre, is packed by Hsv and stored with Rgba::Set;
 * EncodePng then turns the canvas into a file. Both painters take their base hue from ProjectHue,
 * which ties a project's tokens to its collection picture.
 */
#include "Pictures.hpp"

#include "Png.hpp"

#include <algorithm>
#include <cmath>

namespace orlo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Packs the colour as 0xRRGGBBAA, the order Rgba::Set unpacks. fmod keeps the sign of its input,
// so a negative hue is lifted by 360 before it picks a sector. Hue 120 at full saturation and
// value gives c = 1, x = 0, sector 2, hence 0x00FF00FF.
std::uint32_t Hsv(double hue, double saturation, double value, std::uint8_t alpha = 255) {
    hue = std::fmod(hue, 360.0);
    if (hue < 0) {
        hue += 360.0;
    }
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = value - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto channel = [m](double v) { return static_cast<std::uint32_t>(std::clamp((v + m) * 255.0, 0.0, 255.0)); };
    return (channel(r) << 24) | (channel(g) << 16) | (channel(b) << 8) | alpha;
}

// 137 shares no factor with 360, so neighbouring numbers land far apart and repeat only after 360
// projects: 1 gives 137, 2 gives 274, 3 gives 51.
double ProjectHue(std::int64_t projectNo) { return static_cast<double>((projectNo * 137) % 360); }

} // namespace

std::string TokenPicture(std::int64_t projectNo, int level) {
    constexpr int kSize = 96;
    Rgba picture(kSize, kSize);
    const double hue = ProjectHue(projectNo);
    const double gemHue = hue + level * 47.0;
    const int rings = std::min(level, 6);
    const int dots = std::min(level, 24);
    const double centre = (kSize - 1) / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Rounded card with a vertical shade.
            const double corner = 14;
            // Distance past the straight part of the edge, which ends at 47.5 - 14 = 33.5. The
            // corner pixel (0,0) gets 14 and 14, about 19.8 from the arc's centre, so it is
            // skipped and keeps the canvas's transparent zero.
            const double qx = std::max(std::fabs(dx) - (centre - corner), 0.0);
            const double qy = std::max(std::fabs(dy) - (centre - corner), 0.0);
            if (std::sqrt(qx * qx + qy * qy) > corner) {
                continue;
            }
            std::uint32_t colour = Hsv(hue, 0.55, 0.35 + 0.25 * y / kSize);
            if (r < 30) {
                // The gem: banded rings, one more per level up to six.
                const int band = static_cast<int>(r / (30.0 / rings));
                colour = Hsv(gemHue + band * 12.0, 0.75, band % 2 == 0 ? 0.95 : 0.75);
            } else if (r > 36 && r < 42) {
                // A crown of dots counting the level (up to 24).
                const double angle = std::atan2(dy, dx) + kPi;
                // Slot 0 starts at the left and slots run clockwise; the remainder keeps a full
                // turn, which would give 24, inside 0 to 23.
                const int slot = static_cast<int>(angle / (2 * kPi) * 24) % 24;
                const double slotCentre = (slot + 0.5) * (2 * kPi) / 24;
                const double ex = std::cos(slotCentre - kPi) * 39 - dx;
                const double ey = std::sin(slotCentre - kPi) * 39 - dy;
                if (slot < dots && ex * ex + ey * ey < 7.0) {
                    colour = Hsv(gemHue, 0.3, 1.0);
                }
            }
            picture.Set(x, y, colour);
        }
    }
    return EncodePng(picture);
}

std::string ProjectPicture(std::int64_t projectNo) {
    constexpr int kSize = 128;
    Rgba picture(kSize, kSize);
    const double hue = ProjectHue(projectNo);
    const double centre = (kSize - 1) / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            const bool stripe = ((x + y) / 12) % 2 == 0;
            std::uint32_t colour = Hsv(hue, 0.5, stripe ? 0.30 : 0.38);
            const double diamond = std::fabs(dx) + std::fabs(dy);
            if (diamond < 48) {
                // Four steps, 0 to 3, each 25 degrees further round, while brightness falls from
                // 0.95 towards 0.65 at the rim.
                colour = Hsv(hue + 25.0 * static_cast<int>(diamond / 12), 0.7, 0.95 - diamond / 160.0);
            }
            picture.Set(x, y, colour);
        }
    }
    return EncodePng(picture);
}

} // namespace orlo
