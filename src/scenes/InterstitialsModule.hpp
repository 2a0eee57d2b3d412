#pragma once

#include "feature/Module.hpp"

namespace scenes {

// The interstitials and the video counter (their components live in src/ads/interstitials; the
// screens are built here, above the ads, from the panel parts): the simulated provider's
// full-screen interstitial ("Canvas/InterstitialScreen" with "Countdown", "LinkButton" and
// "CloseButton", live once the countdown ends), the counter's sliding widget
// ("Canvas/AdsCounter" with "Fill" and "Count") and its success panel
// ("Canvas/AdsCounterSuccess/Window/OkButton"). Its developer actions and dump fields.
feature::Module InterstitialsModule();

}  // namespace scenes
