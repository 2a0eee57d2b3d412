#pragma once

#include <string>
#include <string_view>

#include "engine/Node.hpp"
#include "render/Canvas.hpp"
#include "render/ProceduralArt.hpp"
#include "render/Viewport.hpp"

namespace render {

// The text a label shows: its rich-text colour, bold, italic and size tags ("<color=#FFCE44>",
// "</color>", ...) taken out; any other text stays as it is.
std::string VisibleText(std::string_view text);

// Draws a node tree on a canvas: every active node in sibling order (children over their
// parent, later siblings over earlier ones), its image then its text, placed by anchors, pivot,
// size, scale and rotation, and clipped to the viewport's area.
class NodeRenderer {
public:
    explicit NodeRenderer(ProceduralArt& art) : _art(art) {}

    struct Stats {
        int nodes = 0;   // active nodes visited
        int images = 0;  // images drawn
        int texts = 0;   // texts drawn
    };

    // Clears the target (letterbox colour), then draws `root` as the reference canvas.
    Stats Render(const engine::Node& root, Canvas& canvas, const Viewport& viewport);

    engine::Color letterbox{0.04f, 0.03f, 0.08f, 1};

private:
    void Draw(const engine::Node& node, const Affine& parent, Canvas& canvas, Stats& stats);

    ProceduralArt& _art;
    float _textScale = 1;  // the root's, for this frame
};

}  // namespace render
