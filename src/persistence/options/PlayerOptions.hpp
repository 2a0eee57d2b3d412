#pragma once

#include <array>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"

// The options every player may need, from the settings panel: larger text (up to twice the
// size, each text still fitted into its box), a colour-blind-safe palette, and reduced motion
// (no shakes, no spinning rays, no drifting clouds). Each is stored as it changes and applied
// to the running scene at once: the texts and the palette through the root's draw options,
// the motion through the scene's switch that the tweens and the features read.
class PlayerOptions : public engine::SingletonBehaviour<PlayerOptions> {
public:
    static constexpr std::string_view kTextSizeKey = "OptionsTextSize";  // percent: 100 .. 200
    static constexpr std::string_view kColourBlindKey = "OptionsColourBlindPalette";  // 1 = on
    static constexpr std::string_view kReducedMotionKey = "OptionsReducedMotion";     // 1 = on
    static constexpr std::array<int, 5> kTextSizes{100, 125, 150, 175, 200};

    void Awake() override;

    int TextSize() const { return _textSize; }
    bool ColourBlind() const { return _colourBlind; }
    bool ReducedMotion() const { return _reducedMotion; }

    // A size between two steps is taken to the nearest step; beyond the ends to the end.
    void SetTextSize(int percent);
    // The next step, from 200 % back to 100 % (the panel's button).
    void NextTextSize();
    void SetColourBlind(bool on);
    void SetReducedMotion(bool on);

    static int NearestTextSize(int percent);

private:
    void Apply();

    int _textSize = 100;
    bool _colourBlind = false;
    bool _reducedMotion = false;
};
