/*
 * Works out where a node's letters would land without drawing them. The node's box and sizes are
 * scaled to pixels, laid out through the text cache, and the result is divided back into canvas
 * units.
 */
#include "render/TextMeter.hpp"

#include <cmath>

#include "render/NodeRenderer.hpp"

namespace render {

std::optional<DrawnText> TextMeter::Measure(const engine::Node& node) {
    if (!node.text || node.text->text.empty() || node.text->color.a <= 0) return std::nullopt;
    const engine::Text& t = *node.text;
    const engine::Rect box = node.WorldRect();
    const float scale = std::abs(node.LossyScale().y), k = kPixelsPerUnit;
    const engine::Node* root = &node;
    while (root->Parent()) root = root->Parent();
    const float textScale = root->drawOptions.textScale > 0 ? root->drawOptions.textScale : 1;
    const float pixelSize = GrownTextSize(t.fontSize, textScale, node.LocalRect().height) * scale * k;
    if (pixelSize < 2) return std::nullopt;  // the renderer draws nothing this small
    const std::string shown = t.text.find('<') == std::string::npos ? t.text : VisibleText(t.text);
    // The minimum shrinks with the node's scale, whereas `undersized` below compares with the
    // unscaled one, so a text in a scaled-down node can be reported.
    const TextLayout& layout =
        _texts.Layout(shown, box.width * k, box.height * k, pixelSize, kMinTextSize * scale * k, t.bold);
    if (layout.lines.empty()) return std::nullopt;
    // The dot font: capitals 7 dots tall (a dot a tenth of the size) centred in each line.
    const float dot = std::max(0.3f, static_cast<float>(layout.size) * 0.1f) / k;
    const float line = static_cast<float>(layout.lineHeight) / k, width = static_cast<float>(layout.width) / k;
    // Here y grows upwards and the block is centred in the box: with box.y 0, height 100 and two
    // lines of 20, blockTop is 70. With a dot of 2 the ink then runs from 67 down to 33.
    const float blockTop = box.y + box.height - (box.height - line * static_cast<float>(layout.lines.size())) / 2;
    const float inkTop = blockTop - (line / 2 - dot * 3.5f);
    const float inkBottom = blockTop - line * static_cast<float>(layout.lines.size() - 1) - (line / 2 + dot * 3.5f);
    float left = box.x;
    if (t.align == engine::TextAlign::Center) left = box.x + (box.width - width) / 2;
    if (t.align == engine::TextAlign::Right) left = box.x + box.width - width;
    DrawnText out;
    out.rect = {left, inkBottom, width, inkTop - inkBottom};
    out.size = static_cast<float>(layout.size) / k;
    out.lines = static_cast<int>(layout.lines.size());
    out.undersized = layout.size < static_cast<int>(std::lround(kMinTextSize * k));
    return out;
}

}  // namespace render
