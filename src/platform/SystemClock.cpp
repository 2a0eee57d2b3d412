/*
 * Reads the system clock as UTC ticks and asks the C library for the local offset at a given
 * moment, answering a zero offset when the library fails.
 */
#include "platform/SystemClock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds, counted from the Unix epoch and then shifted by UnixEpochTicks.
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

TimeSpan SystemClock::UtcOffset(const DateTime& when) const {
    std::tm parts{};
    if (when.Kind() == DateTimeKind::Local) {
        // Let the C library find the daylight-saving state of this wall time.
        parts.tm_year = when.Year() - 1900;
        parts.tm_mon = when.Month() - 1;
        parts.tm_mday = when.Day();
        parts.tm_hour = when.Hour();
        parts.tm_min = when.Minute();
        parts.tm_sec = when.Second();
        parts.tm_isdst = -1;
        if (std::mktime(&parts) == static_cast<std::time_t>(-1)) return TimeSpan();
    } else {
        // Rounds down, so half a second before the epoch is second -1, not 0.
        const auto seconds = static_cast<std::time_t>(std::floor(when.ToUnixSeconds()));
        if (localtime_r(&seconds, &parts) == nullptr) return TimeSpan();
    }
    // tm_gmtoff is in seconds east of UTC: 3600 gives 36,000,000,000 ticks, one hour.
    return TimeSpan(parts.tm_gmtoff * TimeSpan::TicksPerSecond);
}

}  // namespace platform
