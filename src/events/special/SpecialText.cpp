/*
 * Helpers for the special boxes: looking up a term, writing a factor, stripping tags and showing
 * the reward panel. They keep no state, and a missing text table gives the term back unchanged.
 */
#include "events/special/SpecialText.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/VideoWatchedEffect.hpp"
#include "engine/Scene.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace GameEvents::special {

std::string Localised(engine::Scene& scene, const std::string& term) {
    const platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

std::string ShortNumber(float value) {
    // The fewest significant digits that read back as the same single-precision number.
    for (int digits = 1; digits <= 9; ++digits) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        // For 2.25 the tries are 2, then 2.2, then 2.25, which reads back equal.
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    // Nine digits are enough for every finite float, so NaN, equal to nothing, ends up here.
    return std::to_string(value);
}

std::string WithoutMarkup(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        // An unclosed < drops the rest of the text, while a > outside a tag is kept.
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) plain += c;
    }
    return plain;
}

void ShowReward(engine::Scene& scene, const std::string& text, const std::string& sprite,
                std::function<void()> onClose) {
    if (auto* effect = scene.Get<VideoWatchedEffect>())
        effect->Show(sprite, text, std::move(onClose));
    else if (onClose)
        onClose();
}

}  // namespace GameEvents::special
