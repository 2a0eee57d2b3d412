#pragma once

#include "feature/Module.hpp"

namespace events {

// Offline earnings and the timed rewards: the welcome-back panel ("Canvas/WelcomeBackPanel" with
// its collect, watch and close buttons, "Canvas/WelcomeBackDoubledPanel"), the coins box and
// mystery box panels (their crates drop into the board's cells), the double production button
// and boost panel, the free coins button and panel, the gift button, the flying item and the gem
// storm's countdown with its falling gems ("Canvas/GemsRain/GemN").
// Its developer actions and dump fields.
feature::Module TimedRewardsModule();

}  // namespace events
