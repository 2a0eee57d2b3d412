#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/NodeRenderer.hpp"
#include "render/SoftwareCanvas.hpp"

namespace render {

// A rectangle of whole pixels.
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    IntRect Intersect(const IntRect& o) const;
    IntRect Union(const IntRect& o) const;  // the box around both (an empty one adds nothing)
    bool Intersects(const IntRect& o) const { return !Intersect(o).Empty(); }
    bool operator==(const IntRect&) const = default;
};

// Draws a node tree on a software canvas the way NodeRenderer does, but repaints only what
// changed since the previous frame. Each frame the tree is first recorded as a list of drawing
// operations (cheap: no pixels); the list is compared with the previous frame's, and only the
// pixels under operations that appeared, went away or changed their order are drawn again, by
// replaying the whole list clipped to those rectangles (a bar whose fill amount alone changed
// marks just the strip between the two amounts). An idle screen costs a walk of the tree and no
// drawing at all, and the host copies only the changed rectangles to the screen.
//
// Operations drawn unchanged for a few frames are "settled". The renderer keeps a second picture,
// brought up to date the same way, of the settled operations that lie beneath everything else:
// those drawn before every moving operation they overlap (a settled text over a shimmering bar
// is left out, and so is whatever is drawn over that text). A changed rectangle is repainted by
// copying that picture and replaying only the operations left out of it (a coin text rising
// over the board): on every pixel those come after the kept ones, so the result is the same as
// replaying the whole list, without blending the still layers again.
class DamageRenderer {
public:
    explicit DamageRenderer(ProceduralArt& art) : _nodes(art) {}

    // The rectangles repainted this frame (merged, within the canvas); none when the picture is
    // the same as the last one drawn.
    const std::vector<IntRect>& Render(const engine::Node& root, SoftwareCanvas& canvas, const Viewport& viewport);
    // The next frame repaints everything (after a resize, or when the target was drawn on).
    void Invalidate() { _full = true; }

    const NodeRenderer::Stats& LastStats() const { return _stats; }

    // How many of this frame's rectangles were repainted over the picture of the settled layers.
    int LastOverlaid() const { return _overlaid; }
    engine::Color& Letterbox() { return _nodes.letterbox; }

    // Above this share of the canvas a frame is repainted whole (cheaper than many clips).
    static constexpr double kFullRepaintShare = 0.6;
    static constexpr int kMostRects = 8;
    // Frames an operation is drawn unchanged before it may join the settled picture.
    static constexpr int kSettledFrames = 10;

    struct Op {
        enum class Kind : std::uint8_t { Clear, Rect, RoundedRect, Image, Text, PushClip, PopClip };
        Kind kind = Kind::Clear;
        PixelRect rect;  // the rectangle, the text's box or the clip
        float radius = 0;
        float size = 0;
        float minSize = 0;  // of a text
        engine::Color color{};
        const Bitmap* image = nullptr;
        Affine place;
        ImageFill fill;
        std::string text;
        engine::TextAlign align = engine::TextAlign::Left;
        bool bold = false;
        IntRect bounds;  // the pixels it may touch, clip applied; empty for the clip operations
        std::uint64_t hash = 0;
        std::uint64_t id = 0;  // the hash without a bar's fill amount (see FillStrip); else `hash`
        int age = 0;  // frames drawn unchanged before this one, up to kSettledFrames
        bool kept = false;  // in the picture of the settled layers
    };

private:
    class Recorder;
    enum class Layer { All, Kept, Over };
    void Age();
    void Keep();
    // The rectangles where the previous and the current list differ, merged into a few; with
    // `keptOnly`, the lists of their operations kept in the settled picture.
    std::vector<IntRect> Changes(bool keptOnly, const IntRect& all) const;
    void UpdateSettled(SoftwareCanvas& canvas, const IntRect& all);
    void BuildSettled(SoftwareCanvas& canvas, const IntRect& all);
    bool WorthOverlaying(const IntRect& r) const;
    void Replay(SoftwareCanvas& canvas, const IntRect* only, Layer layer) const;

    NodeRenderer _nodes;
    NodeRenderer::Stats _stats;
    std::vector<Op> _previous, _current;
    std::vector<IntRect> _damage;
    Bitmap _settled;  // the kept operations alone, when _settledValid
    bool _settledValid = false;
    int _overlaid = 0;
    std::vector<IntRect> _over;  // scratch: what is drawn over the settled picture
    bool _full = true;
    bool _colourBlind = false;  // the palette the last frame was drawn in
    int _width = 0, _height = 0;
};

}  // namespace render
