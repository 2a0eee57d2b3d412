#pragma once

#include "feature/Module.hpp"

// The achievements: their button on the main screen, the panel of seven rows, the pop-up of a
// tier reached, the developer actions and the dump ("achievements").
feature::Module AchievementsModule();
