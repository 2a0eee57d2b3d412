#pragma once

#include "feature/Module.hpp"

namespace RoundBooster {

// The round boosters and the locked cells: the effects handler in every game scene (the cards
// event runs its boosters there), and in the simple version the slide-in offer
// ("Canvas/RoundBoosterOffer"), the speed and coins indicators and the four locked cells.
feature::Module RoundBoostersModule();

}  // namespace RoundBooster
