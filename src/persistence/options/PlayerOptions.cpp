/*
 * Keeps three player settings in memory, in the stored preferences and in the running scene. Awake
 * fills the fields from the preferences, and each setter changes its field and stores it before
 * calling Apply, which copies all three into the scene. Without a preferences service the settings
 * still work but are not stored.
 */
#include "persistence/options/PlayerOptions.hpp"

#include <cstdlib>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

// 137 is 12 from 125 and 13 from 150, so it gives 125; 500 gives 200.
int PlayerOptions::NearestTextSize(int percent) {
    int best = kTextSizes.front();
    for (int size : kTextSizes)
        if (std::abs(size - percent) < std::abs(best - percent)) best = size;
    return best;
}

void PlayerOptions::Awake() {
    if (const platform::Prefs* prefs = GetScene().Services().prefs) {
        // Rounding the stored number too keeps _textSize equal to one of the steps, which
        // NextTextSize needs for its exact match.
        _textSize = NearestTextSize(prefs->GetInt(kTextSizeKey, 100));
        _colourBlind = prefs->GetInt(kColourBlindKey, 0) == 1;
        _reducedMotion = prefs->GetInt(kReducedMotionKey, 0) == 1;
    }
    Apply();
}

void PlayerOptions::SetTextSize(int percent) {
    _textSize = NearestTextSize(percent);
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kTextSizeKey, _textSize);
    Apply();
}

void PlayerOptions::NextTextSize() {
    // Stops before the last step, so 200 finds no successor and falls through to the first.
    for (std::size_t i = 0; i + 1 < kTextSizes.size(); ++i)
        if (kTextSizes[i] == _textSize) return SetTextSize(kTextSizes[i + 1]);
    SetTextSize(kTextSizes.front());
}

void PlayerOptions::SetColourBlind(bool on) {
    _colourBlind = on;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kColourBlindKey, on ? 1 : 0);
    Apply();
}

void PlayerOptions::SetReducedMotion(bool on) {
    _reducedMotion = on;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kReducedMotionKey, on ? 1 : 0);
    Apply();
}

void PlayerOptions::Apply() {
    engine::Scene& scene = GetScene();
    scene.Root().drawOptions.textScale = static_cast<float>(_textSize) / 100.f;
    scene.Root().drawOptions.colourBlindPalette = _colourBlind;
    scene.reducedMotion = _reducedMotion;
}
