#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.hpp"

namespace render {

class TextCache;

// The smallest letters the game draws (engine::kMinTextSize, which the screens' builders read
// too): a text that would have to shrink below it wraps onto more lines.
inline constexpr float kMinTextSize = engine::kMinTextSize;
// The capitals' height as a share of the font size (the dot font's; the system font's is close).
inline constexpr float kCapHeight = 0.7f;

// The size a text of `fontSize` is asked for when the player chose larger text (`textScale`
// above 1): larger, but no taller than its box holds one line (a line is about 1.25 times the
// size), so a larger text grows into its own box and never over its neighbours'. A text
// designed taller than that keeps its own size. All in the same units.
inline float GrownTextSize(float fontSize, float textScale, float boxHeight) {
    if (textScale <= 1) return fontSize;
    const float grown = fontSize * textScale, roomy = boxHeight * 0.8f;
    return grown < roomy ? grown : (fontSize > roomy ? fontSize : roomy);
}

// How a text is set in its box: one line shrunk to fit the width, or, where that would take it
// below the minimum size, lines wrapped at spaces.
struct TextLayout {
    std::vector<std::string> lines;
    int size = 0;        // pixel size the lines are drawn at
    int width = 0;       // the widest line, in pixels
    int lineHeight = 0;  // of one line, in pixels
    int Height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// Sets `text` in a box `boxWidth` x `boxHeight` pixels at `pixelSize`, never smaller than
// `minPixelSize` (a smaller `pixelSize` is raised to it): the one line as it is when it fits; else the
// line shrunk, while that keeps to the minimum; else wrapped at the largest size whose lines fit
// both the width and the height, or at the minimum when none does. A word wider than the box at
// the minimum stays whole (it overflows the box rather than being cut). Line breaks ("\n") are
// always kept.
TextLayout LayOutText(TextCache& texts, std::string_view text, float boxWidth, float boxHeight, float pixelSize,
                      float minPixelSize, bool bold);

}  // namespace render
