#pragma once

#include "feature/Module.hpp"

namespace scenes {

// The options for every player: "Canvas/SettingsPanel/Window/OptionsButton" opens
// "Canvas/OptionsPanel", whose "Window/TextSizeButton" steps the text size (100 % to 200 %),
// "Window/ColourBlindButton" and "Window/ReducedMotionButton" switch the colour-blind palette and
// reduced motion; each caption says the state in words. "Window/CloseButton" closes it.
feature::Module OptionsModule();

}  // namespace scenes
