#pragma once

#include <memory>
#include <vector>

#include "render/BlockFont.hpp"
#include "render/Canvas.hpp"
#include "render/TextCache.hpp"

namespace render {

// A canvas that draws into an RGBA pixel buffer in memory: what the desktop window shows and
// what a screenshot writes.
class SoftwareCanvas final : public Canvas {
public:
    // Without a font the built-in dot font is used.
    SoftwareCanvas(int width, int height, FontRasteriser* font = nullptr);

    void Resize(int width, int height);
    const Bitmap& Pixels() const { return _target; }
    TextCache& Texts() { return _texts; }
    // Exchanges the pixels drawn on with another picture of the same size: drawing then goes to
    // it (with this canvas's clips and text cache) until the two are exchanged back.
    void SwapPixels(Bitmap& other);
    // Copies the rectangle (clipped to the canvas) from a picture of the canvas's size.
    void CopyFrom(const Bitmap& source, int x, int y, int w, int h);

    int Width() const override { return _target.width; }
    int Height() const override { return _target.height; }
    void Clear(engine::Color color) override;
    void FillRect(PixelRect rect, engine::Color color) override;
    void FillRoundedRect(PixelRect rect, float radius, engine::Color color) override;
    void DrawImage(const Bitmap& image, const Affine& place, engine::Color tint, ImageFill fill) override;
    void DrawText(std::string_view text, PixelRect box, float pixelSize, float minPixelSize, engine::Color color,
                  engine::TextAlign align, bool bold) override;
    void PushClip(PixelRect rect) override;
    void PopClip() override;

    // The pixels DrawText with these arguments may touch (its shadow included), before clipping.
    PixelRect TextBounds(std::string_view text, PixelRect box, float pixelSize, float minPixelSize,
                         engine::Color color, engine::TextAlign align, bool bold);

    // `text` on one line in a box `boxWidth` pixels wide: rendered at `pixelSize`, or smaller
    // until it fits, with no least size (DrawText sets texts with LayOutText, which has one).
    struct FittedLine {
        const TextImage* line;
        int size;
    };
    FittedLine Fit(std::string_view text, float boxWidth, float pixelSize, bool bold);

private:
    struct PlacedLine {
        const AlphaMask* mask = nullptr;
        int x = 0, y = 0;
    };
    struct PlacedText {
        std::vector<PlacedLine> lines;
        int shadow = 0;  // offset of the drop shadow below the text; 0 for none
        int edge = 0;    // width of the dark rim around light text; 0 for none
    };
    PlacedText PlaceText(std::string_view text, PixelRect box, float pixelSize, float minPixelSize,
                         engine::Color color, engine::TextAlign align, bool bold);
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    Clip CurrentClip() const;
    Clip Intersect(PixelRect rect) const;
    void DrawImageAxisAligned(const Bitmap& image, const Affine& place, std::uint32_t tint[4], bool tinted,
                              ImageFill fill);
    void DrawImageGeneral(const Bitmap& image, const Affine& place, std::uint32_t tint[4], bool tinted,
                          ImageFill fill);
    void BlitMask(const AlphaMask& mask, int x, int y, std::uint32_t color);

    Bitmap _target;
    BlockFont _fallbackFont;
    TextCache _texts;
    std::vector<Clip> _clips;
};

}  // namespace render
