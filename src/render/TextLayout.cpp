#include "render/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "render/TextCache.hpp"

namespace render {

namespace {

int WidthOf(TextCache& texts, std::string_view line, int size, bool bold) {
    return line.empty() ? 0 : texts.Get(line, size, bold).mask.width;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find(at, from);
        parts.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return parts;
        from = end + 1;
    }
}

// Greedy wrapping at spaces: as many words on a line as fit the width (at least one).
TextLayout Wrap(TextCache& texts, std::string_view text, float boxWidth, int size, bool bold) {
    TextLayout out;
    out.size = size;
    for (std::string_view paragraph : Split(text, '\n')) {
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            if (word.empty()) continue;
            std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (!line.empty() && static_cast<float>(WidthOf(texts, longer, size, bold)) > boxWidth) {
                out.lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
        }
        out.lines.push_back(std::move(line));
    }
    for (const std::string& line : out.lines) out.width = std::max(out.width, WidthOf(texts, line, size, bold));
    return out;
}

}  // namespace

TextLayout LayOutText(TextCache& texts, std::string_view text, float boxWidth, float boxHeight, float pixelSize,
                      float minPixelSize, bool bold) {
    // A text designed smaller than the least size is drawn at it.
    const int size = std::clamp(static_cast<int>(std::lround(std::max(pixelSize, minPixelSize))), 4, 400);
    const int least = std::clamp(static_cast<int>(std::lround(minPixelSize)), 4, size);
    auto finish = [&](TextLayout layout) {
        layout.lineHeight = texts.Get(" ", layout.size, bold).mask.height;
        return layout;
    };
    if (text.find('\n') == std::string_view::npos) {
        const TextImage* line = &texts.Get(text, size, bold);
        int fitted = size;
        // Shrink until the line fits the width: a proportional guess, then one step at a time
        // (glyph widths do not scale exactly with the size); never below the minimum.
        for (int tries = 0; tries < 8 && boxWidth >= 1 && static_cast<float>(line->mask.width) > boxWidth &&
                            fitted > least;
             ++tries) {
            const int smaller =
                static_cast<int>(static_cast<float>(fitted) * boxWidth / static_cast<float>(line->mask.width));
            fitted = std::clamp(smaller, least, fitted - 1);
            line = &texts.Get(text, fitted, bold);
        }
        if (boxWidth < 1 || static_cast<float>(line->mask.width) <= boxWidth ||
            text.find(' ') == std::string_view::npos)
            return finish({{std::string(text)}, fitted, line->mask.width, 0});
    }
    // Wrapped: the largest size whose lines fit the box (searched by halves: a smaller size fits
    // wherever a larger one does, but for the odd line break), else the minimum.
    auto fits = [&](const TextLayout& l) {
        return static_cast<float>(l.width) <= boxWidth && static_cast<float>(l.Height()) <= boxHeight;
    };
    TextLayout best = finish(Wrap(texts, text, boxWidth, least, bold));
    if (!fits(best)) return best;
    int lo = least, hi = size;  // lo fits
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        TextLayout wrapped = finish(Wrap(texts, text, boxWidth, mid, bold));
        if (fits(wrapped)) {
            lo = mid;
            best = std::move(wrapped);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace render
