#pragma once

#include "platform/Clock.hpp"

namespace platform {

// A clock that stands still until told otherwise (tests and the headless host), with a fixed
// local offset.
class SettableClock final : public Clock {
public:
    explicit SettableClock(DateTime utcNow = DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                           TimeSpan localOffset = TimeSpan());

    DateTime UtcNow() const override { return _utcNow; }
    TimeSpan UtcOffset(const DateTime&) const override { return _localOffset; }

    // A Local value is converted with the current offset; Utc and Unspecified are taken as UTC.
    void Set(const DateTime& now);
    void Advance(TimeSpan span) { _utcNow += span; }
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    void SetLocalOffset(TimeSpan offset) { _localOffset = offset; }

private:
    DateTime _utcNow;
    TimeSpan _localOffset;
};

}  // namespace platform
