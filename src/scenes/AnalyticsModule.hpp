#pragma once

#include "feature/Module.hpp"

namespace scenes {

// The analytics pipeline's driver and the reminders (components in src/analytics): no screen of
// their own (their switches are in the settings panel). Its developer actions and dump fields.
feature::Module AnalyticsModule();

}  // namespace scenes
