#pragma once

#include "feature/Module.hpp"

namespace DailyReward {

// The daily reward: its button in the main screen's row of timed rewards, the panel with its day
// slots and countdown, the developer actions and the dump ("dailyReward").
feature::Module DailyRewardModule();

}  // namespace DailyReward
