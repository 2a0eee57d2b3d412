#include "platform/TimeSpan.hpp"

#include <cmath>
#include <limits>

namespace platform {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (std::isnan(seconds)) return TimeSpan();
    const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
    constexpr double limit = 9223372036854775808.0;
    if (ticks >= limit) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    if (ticks <= -limit) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace platform
