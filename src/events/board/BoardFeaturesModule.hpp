#pragma once

#include "feature/Module.hpp"

namespace events {

// The small features around the board: the golden finger's free trial ("Canvas/Board/CellN/
// StickyFingerBox", "Canvas/GoldenFingerStartPanel" with "Window/TryButton",
// "Canvas/GoldenFingerEndPanel", the finger and its time on "Canvas/DropSlider"), the hint
// finger ("Canvas/DropSlider/HintFinger"), the tap effect ("Canvas/TapEffects/TapEffect") and the
// back key's quit panel ("Canvas/QuitPanel" with "Window/QuitButton" and "Window/StayButton").
feature::Module BoardFeaturesModule();

}  // namespace events
