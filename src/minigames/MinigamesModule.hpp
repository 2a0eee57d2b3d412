#pragma once

#include "feature/Module.hpp"

namespace minigames {

// The minigames: the pinata screen ("Canvas/PinataScreen": "Image" takes the taps, "Offer/Take"
// and "Offer/Double" after the cards) with its speed-up label ("Canvas/PinataSpeedUp"), the
// knives fight ("Canvas/KnivesPanel/Window/...": "TapButton", "CloseButton", "ExitButton",
// "WinPanel/NextFightButton", "LosePanel/WatchButton", "LosePanel/NoThanksButton") and the
// pick-a-box panel ("Canvas/PickABoxPanel/Window/Box0/Closed".."Box3/Closed", "WatchButton",
// "TakeButton").
// Its developer actions and dump fields.
feature::Module MinigamesModule();

}  // namespace minigames
