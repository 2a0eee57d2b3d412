#pragma once

#include "platform/Clock.hpp"

namespace platform {

// The machine's clock and time zone (offsets follow the zone's daylight-saving rules).
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    TimeSpan UtcOffset(const DateTime& when) const override;
};

}  // namespace platform
