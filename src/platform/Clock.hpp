#pragma once

#include "platform/DateTime.hpp"
#include "platform/TimeSpan.hpp"

namespace platform {

// Wall-clock dates for the game (the frame clocks live in the engine's Time). Local time is UTC
// plus the offset the clock reports for that instant.
class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime UtcNow() const = 0;
    // The local offset from UTC in force at `when` (a Local value is read as local wall time,
    // anything else as UTC).
    virtual TimeSpan UtcOffset(const DateTime& when) const = 0;

    TimeSpan LocalOffset() const { return UtcOffset(UtcNow()); }
    DateTime LocalNow() const { return ToLocal(UtcNow()); }

    // A Local value is returned as it is; Utc and Unspecified values are taken as UTC.
    DateTime ToLocal(const DateTime& value) const;
    // A Utc value is returned as it is; Local and Unspecified values are taken as local.
    DateTime ToUniversal(const DateTime& value) const;
};

}  // namespace platform
