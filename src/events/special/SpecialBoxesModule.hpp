#pragma once

#include "feature/Module.hpp"

namespace GameEvents {

// The special boxes in the game scene: the weapons box and its golden look, the two-in-one box
// and the disco bomb, with their panels, developer actions and dump.
feature::Module SpecialBoxesModule();

}  // namespace GameEvents
