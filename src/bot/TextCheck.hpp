#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Geometry.hpp"
#include "render/Bitmap.hpp"
#include "render/TextMeter.hpp"

namespace engine {
class Node;
}

namespace bot {

// Something wrong with the texts a player reads now: two texts drawn over each other, or a text
// drawn below the least size. Only what a player sees counts: texts inside the canvas and their
// clips, not covered by a picture drawn later (a panel, its dimmer, a button face).
struct TextFault {
    enum class Kind { Overlap, Undersized };
    Kind kind = Kind::Overlap;
    std::string first;   // node path
    std::string second;  // the other text of an overlap
    std::string text;    // what `first` says (and `second`, after " / ")
    float size = 0;      // an undersized text's drawn size, canvas units

    std::string Key() const;          // the same fault from frame to frame
    std::string Describe() const;     // one line for a person
};

// Reads a node tree as the renderer draws it, with the headless text measure (render::TextMeter).
class TextCheck {
public:
    // Every fault of the tree under `root` now, overlaps first, each pair once.
    std::vector<TextFault> Faults(const engine::Node& root);

private:
    struct Shown {
        const engine::Node* node;
        engine::Rect rect;  // the letters, clipped
        render::DrawnText drawn;
        std::size_t order;  // drawing order among pictures and texts
    };
    struct Cover {
        const engine::Node* node;
        engine::Rect rect;
        std::size_t order;
    };
    void Collect(const engine::Node& node, engine::Rect clip);
    bool Covered(const Shown& text, const engine::Rect& area);  // by a picture drawn after it
    float AlphaAt(const engine::Node& node, const engine::Rect& rect, engine::Vec2 point);  // 0..1

    render::TextMeter _meter;
    std::vector<Shown> _texts;
    std::vector<Cover> _covers;
    std::size_t _order = 0;
    std::map<std::tuple<std::string, int, int>, render::Bitmap> _sprites;  // small paintings, for their alpha
};

}  // namespace bot
