/*
 * Walks a node tree once per frame and turns it into canvas draws. Render prepares what the whole
 * frame shares (cleared canvas, art cache frame, text scale, palette, outer clip) and only then
 * starts the recursive Draw. Draw hands each node's transform down to its children, so a node adds
 * only its own placement, and asks the art for a bitmap of the size the image will have on screen.
 */
#include "render/NodeRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/TextLayout.hpp"

namespace render {

namespace {

// Scale is applied first, then rotation, then the move to the node's position. (a, b) is where the
// local x axis lands and (c, d) the y axis: a rotation of 90 with scale (2, 1) gives a = 0, b = 2,
// c = -1, d = 0.
Affine LocalToParent(const engine::Node& n) {
    engine::Vec2 t = n.LocalPositionInParent();
    float rad = n.rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = n.localScale.x, sy = n.localScale.y;
    return {cs * sx, sn * sx, -sn * sy, cs * sy, t.x, t.y};
}

// Stands in for an image that has neither picture nor sprite name, so a plain coloured rectangle
// takes the same DrawImage path as a sprite.
const Bitmap& WhitePixel() {
    static const Bitmap white = [] {
        Bitmap b(1, 1);
        b.pixels[0] = PackPixel(255, 255, 255, 255);
        b.opaque = true;
        return b;
    }();
    return white;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // In "<size=20>" the name is what stands before '=', here "size". An unknown name or a '<'
        // that is never closed falls through and is copied as text, so "<3" survives.
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                const std::string_view name = tag.substr(0, tag.find('='));
                if (name == "color" || name == "b" || name == "i" || name == "size") {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

NodeRenderer::Stats NodeRenderer::Render(const engine::Node& root, Canvas& canvas, const Viewport& viewport) {
    Stats stats;
    canvas.Clear(letterbox);
    // Comes before any drawing: the cache stamps what it serves with the current frame and may
    // drop old bitmaps here, while none is in use.
    _art.NextFrame();
    canvas.PushClip(viewport.Area());
    _textScale = root.drawOptions.textScale > 0 ? root.drawOptions.textScale : 1;
    _art.SetColourBlind(root.drawOptions.colourBlindPalette);
    Draw(root, viewport.ToPixels(), canvas, stats);
    canvas.PopClip();
    return stats;
}

void NodeRenderer::Draw(const engine::Node& node, const Affine& parent, Canvas& canvas, Stats& stats) {
    if (!node.ActiveSelf() || node.IsBeingDestroyed()) return;
    ++stats.nodes;
    // The clip is mapped with the parent's transform, so the node's own rotation and scale do not
    // move it. It covers the node as well as its children.
    if (node.clipRect) {
        const engine::Rect& c = *node.clipRect;
        canvas.PushClip(parent.Bounds(c.x, c.y, c.x + c.width, c.y + c.height));
    }
    Affine m = parent * LocalToParent(node);
    engine::Rect r = node.LocalRect();

    if (node.image && node.image->enabled && node.image->color.a > 0 && r.width != 0 && r.height != 0) {
        // The image's unit square, v down, onto the node's rectangle (y up in local space).
        Affine place = m * Affine{r.width, 0, 0, -r.height, r.x, r.y + r.height};
        // The lengths of the two mapped edges are the size on screen, positive even for a mirrored
        // node. The limit of 0.5 below makes sure that rounding gives at least one pixel.
        float pw = std::hypot(place.a, place.b), ph = std::hypot(place.c, place.d);
        if (pw >= 0.5f && ph >= 0.5f) {
            const engine::Image& img = *node.image;
            const int w = static_cast<int>(std::lround(pw)), h = static_cast<int>(std::lround(ph));
            const Bitmap& bitmap = img.picture        ? _art.Get(img.picture, w, h)
                                   : img.sprite.empty() ? WhitePixel()
                                                        : _art.Get(img.sprite, w, h);
            canvas.DrawImage(bitmap, place, img.color, {img.fillMethod, img.fillAmount});
            ++stats.images;
        }
    }

    if (node.text && !node.text->text.empty() && node.text->color.a > 0) {
        const PixelRect box = m.Bounds(r.x, r.y, r.x + r.width, r.y + r.height);
        float scale = std::hypot(m.c, m.d);  // pixels per local unit upwards
        const engine::Text& t = *node.text;
        // The text grows in local units, where the node's height is known, and is turned into
        // pixels afterwards. Text under 2 pixels is skipped.
        float size = GrownTextSize(t.fontSize, _textScale, r.height) * scale;
        if (size >= 2) {
            // The least size scales with the node, so that a label popping in grows as one picture.
            const float least = kMinTextSize * scale;
            if (t.text.find('<') == std::string::npos)
                canvas.DrawText(t.text, box, size, least, t.color, t.align, t.bold);
            else
                canvas.DrawText(VisibleText(t.text), box, size, least, t.color, t.align, t.bold);
            ++stats.texts;
        }
    }

    for (const auto& child : node.Children()) Draw(*child, m, canvas, stats);
    // Must match the push above; nothing between the two may return early, or the clip would stay
    // on for the siblings.
    if (node.clipRect) canvas.PopClip();
}

}  // namespace render
