/*
 * Draws onto small in-memory canvases and reads the pixels back to check blending, clipping, image
 * mapping, partial fills and text placement. Each test clears its canvas to opaque black first, so
 * whatever is lit afterwards came from the draw calls under test. Shapes are checked by counting
 * lit pixels twice, once in the expected rectangle and once over the whole canvas: equal counts
 * mean that nothing spilled outside.
 */
#include <gtest/gtest.h>

#include "render/Rgba.hpp"
#include "render/SoftwareCanvas.hpp"

namespace {

using render::Affine;
using render::Bitmap;
using render::PackPixel;
using render::PixelA;
using render::PixelB;
using render::PixelG;
using render::PixelR;
using render::SoftwareCanvas;

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

Bitmap Solid(int w, int h, std::uint32_t pixel) {
    Bitmap b(w, h);
    std::fill(b.pixels.begin(), b.pixels.end(), pixel);
    b.UpdateOpaque();
    return b;
}

// Counts over the half-open range x0..x1, y0..y1, so an empty rectangle gives 0. Only red is
// looked at, and it must exceed 128, so half-transparent white over black (127 or 128) does not
// count as lit.
int CountLit(const SoftwareCanvas& c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += PixelR(c.Pixels().At(x, y)) > 128;
    return n;
}

TEST(Canvas, BlendsHalfTransparentColourOverWhatIsThere) {
    SoftwareCanvas c(4, 4);
    c.Clear(kBlack);
    c.FillRect({0, 0, 4, 4}, {1, 1, 1, 0.5f});
    std::uint32_t p = c.Pixels().At(1, 1);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(static_cast<int>(PixelR(p)), 128, 1);
    EXPECT_EQ(PixelA(p), 255u);
    c.FillRect({0, 0, 4, 4}, {1, 0, 0, 1});
    EXPECT_EQ(c.Pixels().At(2, 2), PackPixel(255, 0, 0, 255));
}

TEST(Canvas, ClipsLimitDrawingAndNest) {
    SoftwareCanvas c(10, 10);
    c.Clear(kBlack);
    // Rectangles are x, y, width, height: this one spans 2..8 on both axes, 36 pixels. The nested
    // one leaves 2..4, which is 4 pixels.
    c.PushClip({2, 2, 6, 6});
    c.PushClip({0, 0, 4, 4});  // intersects to 2..4
    c.FillRect({0, 0, 10, 10}, kWhite);
    c.PopClip();
    EXPECT_EQ(CountLit(c, 0, 0, 10, 10), 4);
    // With the inner clip popped, the outer one must be in force again; the 36 includes the 4
    // pixels lit before.
    c.FillRect({0, 0, 10, 10}, kWhite);
    c.PopClip();
    EXPECT_EQ(CountLit(c, 0, 0, 10, 10), 36);
}

TEST(Canvas, OneToOneImageIsCopiedAndTinted) {
    SoftwareCanvas c(8, 8);
    c.Clear(kBlack);
    Bitmap img = Solid(4, 4, PackPixel(200, 100, 50, 255));
    // The map takes the image's unit square to 4 x 4 pixels at (2, 2), so (5, 5) is the last pixel
    // covered and (6, 6) the first outside.
    c.DrawImage(img, Affine{4, 0, 0, 4, 2, 2}, kWhite, {});
    EXPECT_EQ(c.Pixels().At(2, 2), img.pixels[0]);
    EXPECT_EQ(c.Pixels().At(5, 5), img.pixels[0]);
    EXPECT_EQ(c.Pixels().At(6, 6), PackPixel(0, 0, 0, 255));
    // The tint multiplies each channel: 200 * 0.5 = 100, 100 * 1 = 100, 50 * 0 = 0.
    c.DrawImage(img, Affine{4, 0, 0, 4, 2, 2}, {0.5f, 1, 0, 1}, {});
    std::uint32_t p = c.Pixels().At(3, 3);
    EXPECT_NEAR(static_cast<int>(PixelR(p)), 100, 1);
    EXPECT_EQ(PixelG(p), 100u);
    EXPECT_EQ(PixelB(p), 0u);
}

TEST(Canvas, ScaledImageCoversItsDestination) {
    SoftwareCanvas c(20, 20);
    c.Clear(kBlack);
    c.DrawImage(Solid(3, 3, PackPixel(255, 255, 255, 255)), Affine{10, 0, 0, 8, 5, 6}, kWhite, {});
    EXPECT_EQ(CountLit(c, 0, 0, 20, 20), 80);
    EXPECT_EQ(CountLit(c, 5, 6, 15, 14), 80);
}

struct FillCase {
    engine::FillMethod method;
    float amount;
    int x0, y0, x1, y1;  // the part of a 10 x 10 image that shows
};

class CanvasFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(CanvasFill, ShowsOnlyTheFilledPart) {
    const FillCase& f = GetParam();
    SoftwareCanvas c(10, 10);
    c.Clear(kBlack);
    c.DrawImage(Solid(10, 10, PackPixel(255, 255, 255, 255)), Affine{10, 0, 0, 10, 0, 0}, kWhite, {f.method, f.amount});
    int area = (f.x1 - f.x0) * (f.y1 - f.y0);
    EXPECT_EQ(CountLit(c, f.x0, f.y0, f.x1, f.y1), area);
    EXPECT_EQ(CountLit(c, 0, 0, 10, 10), area);
}

// Rows count downwards, so 0.3 from the bottom is rows 7 to 9, and a quarter turn from the top is
// the upper right 5 x 5 block.
INSTANTIATE_TEST_SUITE_P(
    Methods, CanvasFill,
    ::testing::Values(FillCase{engine::FillMethod::Horizontal, 0.5f, 0, 0, 5, 10},   // from the left
                      FillCase{engine::FillMethod::Vertical, 0.3f, 0, 7, 10, 10},    // from the bottom
                      FillCase{engine::FillMethod::Radial360, 0.25f, 5, 0, 10, 5},   // clockwise from the top
                      FillCase{engine::FillMethod::Horizontal, 0.0f, 0, 0, 0, 0},
                      FillCase{engine::FillMethod::None, 0.0f, 0, 0, 10, 10}));      // no fill method: all

TEST(Canvas, RotatedImageLandsWhereTheMapPutsIt) {
    SoftwareCanvas c(20, 20);
    c.Clear(kBlack);
    // A 10 x 2 bar turned a quarter: u runs down the screen, v to the left.
    c.DrawImage(Solid(10, 2, PackPixel(255, 255, 255, 255)), Affine{0, 10, -2, 0, 12, 5}, kWhite, {});
    // From the origin (12, 5), u adds up to 10 to y and v takes up to 2 from x: columns 10..12,
    // rows 5..15.
    EXPECT_EQ(CountLit(c, 10, 5, 12, 15), 20);
    EXPECT_EQ(CountLit(c, 0, 0, 20, 20), 20);
}

TEST(Canvas, TextIsAlignedInItsBoxAndShrunkToFit) {
    SoftwareCanvas c(200, 40);
    // Columns are scanned left to right, so the first hit is the leftmost and the last one written
    // is the rightmost; both stay -1 when nothing is lit.
    auto litColumns = [&c](int& first, int& last) {
        first = -1;
        last = -1;
        for (int x = 0; x < c.Width(); ++x)
            for (int y = 0; y < c.Height(); ++y)
                if (PixelR(c.Pixels().At(x, y)) > 128) {
                    if (first < 0) first = x;
                    last = x;
                }
    };
    int first = 0, last = 0;
    c.Clear(kBlack);
    c.DrawText("42", {0, 0, 200, 40}, 20, 0, kWhite, engine::TextAlign::Left, false);
    litColumns(first, last);
    EXPECT_LE(first, 2);
    c.Clear(kBlack);
    c.DrawText("42", {0, 0, 200, 40}, 20, 0, kWhite, engine::TextAlign::Right, false);
    litColumns(first, last);
    EXPECT_GE(last, 196);
    // Digits left from the earlier draws would lie outside 50..150 and spoil both bounds.
    c.Clear(kBlack);
    c.DrawText("A VERY LONG LABEL INDEED", {50, 0, 100, 40}, 30, 0, kWhite, engine::TextAlign::Center, true);
    litColumns(first, last);
    EXPECT_GE(first, 50);
    EXPECT_LE(last, 150);
}

}  // namespace
