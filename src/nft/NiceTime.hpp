#pragma once

#include <string>

#include "platform/TimeSpan.hpp"

namespace Vantor {

// Remaining-time texts of the NFT screens. They show the span's components, not its totals:
// 26 hours read as 2 hours.
class NiceTime {
public:
    static std::string HoursMinutes(platform::TimeSpan span);         // "7h:05m"
    static std::string HoursMinutesSeconds(platform::TimeSpan span);  // "7h:05m:09s"
};

}  // namespace Vantor
