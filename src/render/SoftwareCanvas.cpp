/*
 * Draws rectangles, images and text on the CPU into one premultiplied bitmap. Fills, images and
 * text are cut to the top of the clip stack, while Clear and CopyFrom ignore it. An image goes
 * down one of three paths: a row by row copy when its size matches the destination, a bilinear
 * scale when it is upright, or an inverse mapping when it is turned or skewed. Text is laid out
 * and placed first, then stamped from cached alpha masks. Clear also moves the text cache on by
 * one frame, so it belongs once at the start of each frame.
 */
#include "render/SoftwareCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "render/Painter.hpp"
#include "render/Rgba.hpp"

namespace render {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Linear blend of two premultiplied pixels, w in 0..256 towards q.
inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and cannot spill
    // into the other channel of its pair.
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    // Green and alpha need no shift back: after the multiplication their results already sit in
    // the high bytes.
    std::uint32_t ga = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ga;
}

// Bilinear sample at texel coordinates (texel centres at i + 0.5), edges clamped.
inline std::uint32_t Sample(const Bitmap& img, float sx, float sy) {
    // Moves texel centres to whole numbers: sx = 2.0 becomes 1.5, which is an even mix of texels 1
    // and 2.
    float fx = sx - 0.5f, fy = sy - 0.5f;
    float flx = std::floor(fx), fly = std::floor(fy);
    int x0 = static_cast<int>(flx), y0 = static_cast<int>(fly);
    auto wx = static_cast<std::uint32_t>((fx - flx) * 256.0f);
    auto wy = static_cast<std::uint32_t>((fy - fly) * 256.0f);
    // The right and lower neighbours are taken before x0 and y0 are clamped. At x0 = -1 both then
    // become 0, the edge texel alone; clamping x0 first would mix in texel 1.
    int x1 = std::clamp(x0 + 1, 0, img.width - 1), y1 = std::clamp(y0 + 1, 0, img.height - 1);
    x0 = std::clamp(x0, 0, img.width - 1);
    y0 = std::clamp(y0, 0, img.height - 1);
    const std::uint32_t* r0 = img.Row(y0);
    const std::uint32_t* r1 = img.Row(y1);
    return Lerp(Lerp(r0[x0], r0[x1], wx), Lerp(r1[x0], r1[x1], wx), wy);
}

// The factors in t already include the tint's alpha, so a premultiplied pixel stays premultiplied.
inline std::uint32_t Tint(std::uint32_t p, const std::uint32_t t[4]) {
    return PackPixel(PixelR(p) * t[0] / 255, PixelG(p) * t[1] / 255, PixelB(p) * t[2] / 255, PixelA(p) * t[3] / 255);
}

// Whether image point (u, v) is inside the shown part of a filled image.
inline bool Shown(const ImageFill& fill, float u, float v) {
    // The comparisons are strict, so an amount of 0 shows nothing. Vertical fills rise from the
    // bottom, since v grows downwards: 0.25 shows the part where v is above 0.75.
    switch (fill.method) {
        case engine::FillMethod::None: return true;
        case engine::FillMethod::Horizontal: return u < fill.amount;
        case engine::FillMethod::Vertical: return 1 - v < fill.amount;
        case engine::FillMethod::Radial360: {
            // Clockwise from twelve o'clock, with v pointing down the screen.
            float ang = std::atan2(u - 0.5f, 0.5f - v);
            // atan2 gives negative angles for the left half. Nine o'clock comes out as -pi/2, is
            // turned into 3/2 pi and so appears once the amount exceeds 0.75.
            if (ang < 0) ang += kTwoPi;
            return ang / kTwoPi < fill.amount;
        }
    }
    // Reached only by a value outside the listed methods, which then shows the whole image.
    return true;
}

}  // namespace

// Mirrored placements pass too, as the signs of a and d are not looked at; DrawImageAxisAligned
// has to cope with negative sizes.
bool Affine::AxisAligned() const { return std::fabs(b) < 1e-5f && std::fabs(c) < 1e-5f; }

// Takes the extremes of all four mapped corners, because under a rotation or a mirroring any of
// them can be the leftmost or the topmost.
PixelRect Affine::Bounds(float x0, float y0, float x1, float y1) const {
    const engine::Vec2 corners[4] = {Apply({x0, y0}), Apply({x1, y0}), Apply({x0, y1}), Apply({x1, y1})};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const auto& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// A null font selects the canvas's own fallback rasteriser. The cast gives both branches the same
// reference type, so the choice copies no rasteriser.
SoftwareCanvas::SoftwareCanvas(int width, int height, FontRasteriser* font)
    : _texts(font ? *font : static_cast<FontRasteriser&>(_fallbackFont)) {
    Resize(width, height);
}

// Discards the picture and the clips, which were cut to the old size. The target is at least 1 x
// 1, even for zero or negative sizes.
void SoftwareCanvas::Resize(int width, int height) {
    _target = Bitmap(std::max(1, width), std::max(1, height));
    _clips.clear();
}

// Exchanges the target with the other bitmap without a size check. Clips stay as they are, so both
// bitmaps need the same size while any clip is pushed.
void SoftwareCanvas::SwapPixels(Bitmap& other) { std::swap(_target, other); }

// Copies a region to the same position in the target, replacing pixels instead of blending them.
// Bitmaps of different sizes are ignored, since one set of coordinates serves both.
void SoftwareCanvas::CopyFrom(const Bitmap& source, int x, int y, int w, int h) {
    if (source.width != _target.width || source.height != _target.height) return;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(_target.width, x + w), y1 = std::min(_target.height, y + h);
    // An empty width must stop here, as std::copy needs its start before its end; an empty height
    // just skips the loop.
    if (x1 <= x0) return;
    for (int row = y0; row < y1; ++row) std::copy(source.Row(row) + x0, source.Row(row) + x1, _target.Row(row) + x0);
}

// Clips are half-open: x1 and y1 are the first column and row outside.
SoftwareCanvas::Clip SoftwareCanvas::CurrentClip() const {
    if (_clips.empty()) return {0, 0, _target.width, _target.height};
    return _clips.back();
}

SoftwareCanvas::Clip SoftwareCanvas::Intersect(PixelRect r) const {
    Clip c = CurrentClip();
    // Pixels whose centres lie inside the rectangle.
    int x0 = static_cast<int>(std::ceil(r.x - 0.5f)), y0 = static_cast<int>(std::ceil(r.y - 0.5f));
    // Rectangles that share an edge neither overlap nor leave a gap. From 2.5 to 5.5 the result is
    // columns 2, 3 and 4: a centre on the left edge counts, one on the right edge does not.
    int x1 = static_cast<int>(std::ceil(r.Right() - 0.5f)), y1 = static_cast<int>(std::ceil(r.Bottom() - 0.5f));
    // A rectangle outside the clip gives an end at or before its start, so loops over it do not
    // run.
    return {std::max(c.x0, x0), std::max(c.y0, y0), std::min(c.x1, x1), std::min(c.y1, y1)};
}

// Stores the rectangle already cut to the clip below it, so a nested clip can only narrow the area
// and drawing needs to look at the top entry alone.
void SoftwareCanvas::PushClip(PixelRect rect) { _clips.push_back(Intersect(rect)); }

void SoftwareCanvas::PopClip() {
    // A pop without a matching push does nothing.
    if (!_clips.empty()) _clips.pop_back();
}

void SoftwareCanvas::Clear(engine::Color color) {
    std::uint32_t p = Rgba::From(color).Pixel();
    std::fill(_target.pixels.begin(), _target.pixels.end(), p);
    // Ages the cached text, which ties the cache's idea of a frame to calls of Clear.
    _texts.NextFrame();
}

void SoftwareCanvas::FillRect(PixelRect rect, engine::Color color) {
    Clip c = Intersect(rect);
    if (c.Empty() || color.a <= 0) return;
    std::uint32_t p = Rgba::From(color).Pixel();
    for (int y = c.y0; y < c.y1; ++y) {
        std::uint32_t* row = _target.Row(y);
        // An opaque colour hides what lies below, so the row is overwritten without blending.
        if (PixelA(p) == 255) {
            std::fill(row + c.x0, row + c.x1, p);
        } else {
            for (int x = c.x0; x < c.x1; ++x) row[x] = BlendOver(row[x], p);
        }
    }
}

void SoftwareCanvas::FillRoundedRect(PixelRect rect, float radius, engine::Color color) {
    if (color.a <= 0) return;
    Clip clip = CurrentClip();
    Rgba straight = Rgba::From(color);
    float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    // Rounds outwards, unlike Intersect, so that pixels only partly covered by the edge are
    // visited and can be smoothed.
    int x0 = std::max(clip.x0, static_cast<int>(std::floor(rect.x)));
    int y0 = std::max(clip.y0, static_cast<int>(std::floor(rect.y)));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(rect.Right())));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(rect.Bottom())));
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = _target.Row(y);
        for (int x = x0; x < x1; ++x) {
            float d = Painter::SdRoundRect(x + 0.5f, y + 0.5f, cx, cy, rect.w / 2, rect.h / 2, radius);
            // Turns the signed distance to the outline into coverage over one pixel: -0.5 or less
            // is full, 0 is half and 0.5 or more is none.
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cov > 0) row[x] = BlendOver(row[x], straight.Pixel(cov));
        }
    }
}

// Draws the image with its unit square mapped to the screen by place: (0, 0) is its top left
// corner and (1, 1) its bottom right.
void SoftwareCanvas::DrawImage(const Bitmap& image, const Affine& place, engine::Color tint, ImageFill fill) {
    if (image.Empty() || tint.a <= 0) return;
    if (fill.method != engine::FillMethod::None && fill.amount <= 0) return;
    float ta = std::clamp(tint.a, 0.0f, 1.0f);
    // Premultiplied tint factors in 0..255. White at alpha 0.5 gives 128 in all four, which fades
    // the image evenly.
    std::uint32_t t[4] = {static_cast<std::uint32_t>(std::clamp(tint.r, 0.0f, 1.0f) * ta * 255 + 0.5f),
                          static_cast<std::uint32_t>(std::clamp(tint.g, 0.0f, 1.0f) * ta * 255 + 0.5f),
                          static_cast<std::uint32_t>(std::clamp(tint.b, 0.0f, 1.0f) * ta * 255 + 0.5f),
                          static_cast<std::uint32_t>(ta * 255 + 0.5f)};
    // An opaque white tint changes nothing, so the drawing loops can skip the multiplication and
    // opaque rows can be copied whole.
    bool tinted = !(t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255);
    if (place.AxisAligned())
        DrawImageAxisAligned(image, place, t, tinted, fill);
    else
        DrawImageGeneral(image, place, t, tinted, fill);
}

void SoftwareCanvas::DrawImageAxisAligned(const Bitmap& image, const Affine& place, std::uint32_t t[4],
                                          bool tinted, ImageFill fill) {
    float w = place.a, h = place.d;
    // A side this close to zero shows nothing and would spoil the divisions by w and h below.
    if (std::fabs(w) < 1e-3f || std::fabs(h) < 1e-3f) return;
    // With a negative w or h the image extends left of or above its origin, so the rectangle is
    // normalised to a positive size.
    PixelRect dest{std::min(place.tx, place.tx + w), std::min(place.ty, place.ty + h), std::fabs(w), std::fabs(h)};
    // An amount of 1 or more shows everything, so the test for each pixel is dropped.
    bool filled = fill.method != engine::FillMethod::None && fill.amount < 1;

    // One image pixel per screen pixel (the sprite was painted at this size, rounded): copy
    // rows, centred on the destination and snapped to whole pixels.
    if (w > 0 && h > 0 && std::fabs(w - static_cast<float>(image.width)) < 1.0f &&
        std::fabs(h - static_cast<float>(image.height)) < 1.0f) {
        // A 100 pixel sprite shown 100.6 wide at 10 starts at 10 + 0.3, rounded to 10. Whole
        // positions keep it sharp, as no pixel is interpolated.
        int ox = static_cast<int>(std::lround(place.tx + (w - static_cast<float>(image.width)) / 2));
        int oy = static_cast<int>(std::lround(place.ty + (h - static_cast<float>(image.height)) / 2));
        Clip c = Intersect({static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(image.width),
                            static_cast<float>(image.height)});
        if (c.Empty()) return;
        float iw = static_cast<float>(image.width), ih = static_cast<float>(image.height);
        for (int y = c.y0; y < c.y1; ++y) {
            std::uint32_t* row = _target.Row(y);
            // Shifted by -ox so that src and row share the screen's x as index; the clip keeps x
            // within the image.
            const std::uint32_t* src = image.Row(y - oy) - ox;
            float v = (static_cast<float>(y - oy) + 0.5f) / ih;
            if (!tinted && !filled && image.opaque) {
                std::copy(src + c.x0, src + c.x1, row + c.x0);
                continue;
            }
            for (int x = c.x0; x < c.x1; ++x) {
                if (filled && !Shown(fill, (static_cast<float>(x - ox) + 0.5f) / iw, v)) continue;
                std::uint32_t p = src[x];
                if (PixelA(p) == 0) continue;
                if (tinted) p = Tint(p, t);
                row[x] = BlendOver(row[x], p);
            }
        }
        return;
    }

    Clip c = Intersect(dest);
    if (c.Empty()) return;
    // Texels per screen pixel; the sign of w is kept, which is what mirrors the image.
    float sx = static_cast<float>(image.width) / w, sy = static_cast<float>(image.height) / h;
    for (int y = c.y0; y < c.y1; ++y) {
        std::uint32_t* row = _target.Row(y);
        float v = (static_cast<float>(y) + 0.5f - place.ty) / h;
        float texY = v * static_cast<float>(image.height);
        for (int x = c.x0; x < c.x1; ++x) {
            // For a 100 pixel image with w = -50 and tx = 60, column 59 reads texel position 1 and
            // column 10 reads 99, so the image runs right to left.
            float texX = (static_cast<float>(x) + 0.5f - place.tx) * sx;
            if (filled && !Shown(fill, texX / static_cast<float>(image.width), v)) continue;
            std::uint32_t p = Sample(image, texX, texY);
            if (PixelA(p) == 0) continue;
            if (tinted) p = Tint(p, t);
            row[x] = BlendOver(row[x], p);
        }
    }
    (void)sy;
}

void SoftwareCanvas::DrawImageGeneral(const Bitmap& image, const Affine& place, std::uint32_t t[4], bool tinted,
                                      ImageFill fill) {
    float det = place.a * place.d - place.b * place.c;
    // A placement squashed to a line or a point has no inverse and covers no area.
    if (std::fabs(det) < 1e-6f) return;
    // Inverse map from pixels to the image's unit square.
    float ia = place.d / det, ib = -place.b / det, ic = -place.c / det, id = place.a / det;
    // The box around the turned image also holds pixels outside it; the test on u and v in the
    // loop drops those.
    Clip c = Intersect(place.Bounds(0, 0, 1, 1));
    if (c.Empty()) return;
    bool filled = fill.method != engine::FillMethod::None && fill.amount < 1;
    float iw = static_cast<float>(image.width), ih = static_cast<float>(image.height);
    for (int y = c.y0; y < c.y1; ++y) {
        std::uint32_t* row = _target.Row(y);
        float py = static_cast<float>(y) + 0.5f - place.ty;
        for (int x = c.x0; x < c.x1; ++x) {
            float px = static_cast<float>(x) + 0.5f - place.tx;
            // Carries the pixel's centre back into the image, so each screen pixel is visited once
            // and a turned image has no holes.
            float u = ia * px + ic * py, v = ib * px + id * py;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (filled && !Shown(fill, u, v)) continue;
            std::uint32_t p = Sample(image, u * iw, v * ih);
            if (PixelA(p) == 0) continue;
            if (tinted) p = Tint(p, t);
            row[x] = BlendOver(row[x], p);
        }
    }
}

// Stamps a mask in one colour, which must be premultiplied because the mask value scales all four
// of its channels.
void SoftwareCanvas::BlitMask(const AlphaMask& mask, int ox, int oy, std::uint32_t color) {
    Clip c = Intersect({static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(mask.width),
                        static_cast<float>(mask.height)});
    for (int y = c.y0; y < c.y1; ++y) {
        std::uint32_t* row = _target.Row(y);
        // The clip lies within the mask's rectangle, so y - oy is not negative; taking off ox lets
        // src be indexed by the screen's x.
        const std::uint8_t* src = mask.alpha.data() + static_cast<std::size_t>(y - oy) * mask.width - ox;
        for (int x = c.x0; x < c.x1; ++x) {
            std::uint32_t a = src[x];
            if (a == 0) continue;
            row[x] = BlendOver(row[x], ScalePixel(color, a));
        }
    }
}

// Returns the cached line with the size that was used. A box narrower than one pixel gets the
// unshrunk line, and the line can still be too wide at size 4 or after eight tries.
SoftwareCanvas::FittedLine SoftwareCanvas::Fit(std::string_view text, float boxWidth, float pixelSize, bool bold) {
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
    const TextImage* line = &_texts.Get(text, size, bold);
    if (line->mask.Empty() || boxWidth < 1) return {line, size};
    // Shrink the size until the line fits the width: a proportional guess, then one step at a
    // time (glyph widths do not scale exactly with the size).
    for (int tries = 0; tries < 8 && static_cast<float>(line->mask.width) > boxWidth && size > 4; ++tries) {
        int smaller = static_cast<int>(static_cast<float>(size) * boxWidth / static_cast<float>(line->mask.width));
        // Capped at size - 1 so that each try really shrinks the text, even when the guess rounds
        // back to the same size.
        size = std::clamp(smaller, 4, size - 1);
        line = &_texts.Get(text, size, bold);
    }
    return {line, size};
}

// Works out where each line's mask goes, for both TextBounds and DrawText, so measured and drawn
// text agree. The lines point at masks held by the text cache, so the result is meant for use at
// once.
SoftwareCanvas::PlacedText SoftwareCanvas::PlaceText(std::string_view text, PixelRect box, float pixelSize,
                                                     float minPixelSize, engine::Color color, engine::TextAlign align,
                                                     bool bold) {
    if (text.empty() || color.a <= 0 || pixelSize < 1) return {};
    const TextLayout& layout = _texts.Layout(text, box.w, box.h, pixelSize, minPixelSize, bold);
    const int size = layout.size;
    PlacedText placed;
    // Centres the block vertically; text taller than the box sticks out equally above and below.
    float top = box.y + (box.h - static_cast<float>(layout.Height())) / 2;
    for (const std::string& line : layout.lines) {
        const AlphaMask& mask = _texts.Get(line, size, bold).mask;
        // A line without pixels is not placed, but top still moves on below, so blank lines keep
        // their height.
        if (!mask.Empty()) {
            float left = box.x;
            if (align == engine::TextAlign::Center) left = box.x + (box.w - static_cast<float>(mask.width)) / 2;
            if (align == engine::TextAlign::Right) left = box.Right() - static_cast<float>(mask.width);
            placed.lines.push_back({&mask, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top))});
        }
        top += static_cast<float>(layout.lineHeight);
    }
    if (placed.lines.empty()) return {};
    // Light text gets a dark rim and, when large enough, a soft drop shadow, so that it reads on
    // any background (a yellow payout over a golden crown, a white caption over a light face).
    if (Rgba::From(color).Luminance() > 0.55f) {
        if (size >= 8) placed.edge = 1;
        // The shadow's offset grows with the size: 1 pixel from 12, 2 from 28. Sizes 8 to 11 get
        // the rim alone.
        if (size >= 12) placed.shadow = std::max(1, size / 14);
    }
    return placed;
}

PixelRect SoftwareCanvas::TextBounds(std::string_view text, PixelRect box, float pixelSize, float minPixelSize,
                                     engine::Color color, engine::TextAlign align, bool bold) {
    PlacedText placed = PlaceText(text, box, pixelSize, minPixelSize, color, align, bold);
    if (placed.lines.empty()) return {};
    // Lines run downwards, so the first one gives the top, while the left edge has to be searched
    // because aligned lines start at different places.
    int x0 = placed.lines.front().x, y0 = placed.lines.front().y, x1 = x0, y1 = y0;
    for (const PlacedLine& line : placed.lines) {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.mask->width);
        y1 = std::max(y1, line.y + line.mask->height);
    }
    // The rim widens the box on every side, and below it the larger of shadow and rim counts. A
    // block 20 high with edge 1 and shadow 2 gives 20 + 2 + 1 = 23.
    return {static_cast<float>(x0 - placed.edge), static_cast<float>(y0 - placed.edge),
            static_cast<float>(x1 - x0 + 2 * placed.edge),
            static_cast<float>(y1 - y0 + std::max(placed.shadow, placed.edge) + placed.edge)};
}

void SoftwareCanvas::DrawText(std::string_view text, PixelRect box, float pixelSize, float minPixelSize,
                              engine::Color color, engine::TextAlign align, bool bold) {
    PlacedText placed = PlaceText(text, box, pixelSize, minPixelSize, color, align, bold);
    Rgba straight = Rgba::From(color);
    // Shadows and rims of every line first, so that no line's rim falls over its neighbour's letters.
    for (const PlacedLine& line : placed.lines) {
        // The shadow's and the rim's alpha follow the text's own, so fading text takes them along.
        if (placed.shadow > 0)
            BlitMask(*line.mask, line.x, line.y + placed.shadow, Rgba{0.05f, 0.03f, 0.12f, 0.55f * straight.a}.Pixel());
        if (placed.edge > 0) {
            const std::uint32_t rim = Rgba{0.05f, 0.03f, 0.12f, 0.6f * straight.a}.Pixel();
            // Four copies of the mask, each shifted one way by the edge width, form the rim around
            // the letters.
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                BlitMask(*line.mask, line.x + dx * placed.edge, line.y + dy * placed.edge, rim);
        }
    }
    // The letters come last and cover the middle of the shadow and rim copies.
    for (const PlacedLine& line : placed.lines) BlitMask(*line.mask, line.x, line.y, straight.Pixel());
}

}  // namespace render
