#pragma once

#include "feature/Module.hpp"

namespace CardsEvent {

// The cards event: the card box on the board, the cards panel ("Canvas/CardsEventPanel") and the
// double-drop and power-up indicators.
feature::Module CardsEventModule();

}  // namespace CardsEvent
