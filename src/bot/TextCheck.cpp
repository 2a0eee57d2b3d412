/*
 * Finds texts that a player would see drawn over each other or too small. Collect walks the tree
 * depth first and stores visible texts and opaque pictures under one running number, so a higher
 * number means drawn later. Covered then asks, through AlphaAt, whether a later picture hides an
 * area, and Faults compares the texts that remain pair by pair. The stored node pointers are read
 * only within the Faults call that gathered them.
 */
#include "bot/TextCheck.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Node.hpp"
#include "render/ProceduralArt.hpp"

namespace bot {

namespace {

constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;
constexpr float kCoverAlpha = 0.6f;   // a picture this opaque hides what lies under it (a dimmer does)
constexpr float kShownAlpha = 0.3f;   // a text fainter than this is fading in or out, not read
constexpr float kOverlapUnits = 1.5f; // letters closer than this do not touch
constexpr int kSpritePixels = 48;     // the opacity of a picture is read from a painting this large

// Rectangles that do not meet give a size of 0, not a negative one: spans 0 to 10 and 15 to 20
// give x0 = 15, x1 = 10 and so width 0. The callers' tests for an empty result rely on this.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Holds(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f && inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// A text marked secret is replaced here, before it can reach a fault's message.
std::string Quoted(const engine::Node& node) {
    if (!node.text) return {};
    return node.text->secret ? engine::kSecretShown : node.text->text;
}

}  // namespace

// Leaves out the wording and the size, so a counter whose digits change keeps the same key.
std::string TextFault::Key() const {
    return std::string(kind == Kind::Overlap ? "overlap " : "undersized ") + first + "|" + second;
}

std::string TextFault::Describe() const {
    std::ostringstream out;
    if (kind == Kind::Overlap)
        out << "texts overlap: " << first << " and " << second << " (\"" << text << "\")";
    else
        out << "text below the least size (" << size << " < " << render::kMinTextSize << " canvas units): " << first
            << " (\"" << text << "\")";
    return out.str();
}

// An inactive or dying node ends the walk for its whole subtree. The clip is passed by value, so
// narrowing it affects the node and its descendants but not its siblings.
void TextCheck::Collect(const engine::Node& node, engine::Rect clip) {
    if (!node.ActiveSelf() || node.IsBeingDestroyed()) return;
    if (node.clipRect && node.Parent()) {
        // The clip lies in the parent's space, around its pivot.
        const engine::Node& parent = *node.Parent();
        const engine::Vec2 at = parent.WorldPosition(), s = parent.LossyScale();
        const engine::Rect& c = *node.clipRect;
        engine::Rect world{at.x + c.x * s.x, at.y + c.y * s.y, c.width * s.x, c.height * s.y};
        // A negative scale mirrors the clip, while Intersect needs positive sizes: x = 100 with
        // width -40 becomes x = 60 with width 40.
        if (world.width < 0) world = {world.x + world.width, world.y, -world.width, world.height};
        if (world.height < 0) world = {world.x, world.y + world.height, world.width, -world.height};
        clip = Intersect(clip, world);
    }
    // The picture takes its number before the text of the same node, so a button's own face does
    // not hide its label.
    if (node.image && node.image->enabled && node.image->color.a >= kCoverAlpha &&
        (node.image->fillMethod == engine::FillMethod::None || node.image->fillAmount >= 1)) {
        const engine::Rect r = Intersect(node.WorldRect(), clip);
        if (r.width > 0 && r.height > 0) _covers.push_back({&node, node.WorldRect(), _order++});
    }
    if (node.text && node.text->color.a >= kShownAlpha)
        if (auto drawn = _meter.Measure(node)) {
            const engine::Rect r = Intersect(drawn->rect, clip);
            if (r.width > 0 && r.height > 0) _texts.push_back({&node, r, *drawn, _order++});
        }
    for (const auto& child : node.Children()) Collect(*child, clip);
}

float TextCheck::AlphaAt(const engine::Node& node, const engine::Rect& rect, engine::Vec2 point) {
    const engine::Image& image = *node.image;
    if (image.picture || image.sprite.empty()) return image.color.a;  // a photo or a plain fill
    const float wpx = rect.width * render::TextMeter::kPixelsPerUnit, hpx = rect.height * render::TextMeter::kPixelsPerUnit;
    // Shrinks the longer side to 48 pixels but never enlarges; the 1 keeps the divisor above zero.
    // For 480 by 96 pixels f is 0.1, which gives w = 48 and h = 4 * lround(2.4) = 8.
    const float f = std::min(1.f, static_cast<float>(kSpritePixels) / std::max({wpx, hpx, 1.f}));
    // Sizes in steps of 4 pixels: a picture growing in a tween is painted a few times, not every frame.
    const int w = 4 * std::max(1, static_cast<int>(std::lround(wpx * f / 4))),
              h = 4 * std::max(1, static_cast<int>(std::lround(hpx * f / 4)));
    // The colour's alpha is not in the key because it is multiplied in after the lookup, so a
    // fading picture reuses one painting. Entries stay from one Faults call to the next.
    auto key = std::make_tuple(image.sprite, w, h);
    auto it = _sprites.find(key);
    if (it == _sprites.end()) it = _sprites.emplace(key, render::ProceduralArt::Paint(image.sprite, w, h)).first;
    const render::Bitmap& b = it->second;
    const int x = std::clamp(static_cast<int>((point.x - rect.x) / rect.width * static_cast<float>(w)), 0, w - 1);
    // World y grows upwards while rows count down from the top, so a point on the upper edge reads
    // row 0. The clamp keeps a point on the lower edge from reading row h.
    const int y = std::clamp(static_cast<int>((rect.y + rect.height - point.y) / rect.height * static_cast<float>(h)), 0, h - 1);
    return static_cast<float>(render::PixelA(b.At(x, y))) / 255.f * image.color.a;
}

// One picture has to hide the area by itself; two that each hide half do not add up. For an area
// of 100 by 40 at the origin the samples are (25, 10), (75, 10), (25, 30), (75, 30) and (50, 20).
bool TextCheck::Covered(const Shown& text, const engine::Rect& area) {
    const float inset = 0.25f;
    const engine::Vec2 points[] = {{area.x + area.width * inset, area.y + area.height * inset},
                                   {area.x + area.width * (1 - inset), area.y + area.height * inset},
                                   {area.x + area.width * inset, area.y + area.height * (1 - inset)},
                                   {area.x + area.width * (1 - inset), area.y + area.height * (1 - inset)},
                                   area.Center()};
    for (const Cover& cover : _covers) {
        if (cover.order < text.order || !Holds(cover.rect, area)) continue;
        bool all = true;
        for (engine::Vec2 p : points) all = all && AlphaAt(*cover.node, cover.rect, p) >= kCoverAlpha;
        if (all) return true;
    }
    return false;
}

std::vector<TextFault> TextCheck::Faults(const engine::Node& root) {
    _texts.clear();
    _covers.clear();
    _order = 0;
    _meter.NextPass();
    Collect(root, {0, 0, kCanvasWidth, kCanvasHeight});
    std::vector<TextFault> faults;
    std::vector<bool> seen(_texts.size());
    // A text covered as a whole takes part in neither kind of fault; one covered only in part
    // stays in.
    for (std::size_t i = 0; i < _texts.size(); ++i) seen[i] = !Covered(_texts[i], _texts[i].rect);
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        if (!seen[i]) continue;
        for (std::size_t j = i + 1; j < _texts.size(); ++j) {
            if (!seen[j]) continue;
            const engine::Rect both = Intersect(_texts[i].rect, _texts[j].rect);
            if (both.width < kOverlapUnits || both.height < kOverlapUnits) continue;
            // A panel drawn between the two texts can hide the earlier one just where they meet,
            // so one hidden side is enough to drop the pair.
            if (Covered(_texts[i], both) || Covered(_texts[j], both)) continue;
            faults.push_back({TextFault::Kind::Overlap, _texts[i].node->Path(), _texts[j].node->Path(),
                              Quoted(*_texts[i].node) + "\" / \"" + Quoted(*_texts[j].node), 0});
        }
    }
    for (std::size_t i = 0; i < _texts.size(); ++i)
        if (seen[i] && _texts[i].drawn.undersized)
            faults.push_back({TextFault::Kind::Undersized, _texts[i].node->Path(), "", Quoted(*_texts[i].node),
                              _texts[i].drawn.size});
    return faults;
}

}  // namespace bot
