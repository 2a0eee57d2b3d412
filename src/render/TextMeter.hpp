#pragma once

#include <optional>

#include "engine/Node.hpp"
#include "render/BlockFont.hpp"
#include "render/TextCache.hpp"

namespace render {

// Where a node's text lands on the reference canvas, set as the smallest window (450 x 800)
// sets it, with the built-in dot font: what the headless dump reports and the monkey checks.
struct DrawnText {
    engine::Rect rect;  // the letters: from the capitals' top of the first line to the baseline of the last
    float size = 0;     // the font size drawn, in canvas units (node scales included)
    int lines = 0;
    bool undersized = false;  // drawn below the least size (kMinTextSize)
};

class TextMeter {
public:
    static constexpr float kPixelsPerUnit = 450.0f / 720.0f;  // the smallest window

    // nullopt when the node shows no text (none, empty, or fully transparent). Rotation is
    // ignored, as in engine::Node::WorldRect.
    std::optional<DrawnText> Measure(const engine::Node& node);
    void NextPass() { _texts.NextFrame(); }  // lets layouts no longer asked for go

private:
    BlockFont _font;
    TextCache _texts{_font};
};

}  // namespace render
