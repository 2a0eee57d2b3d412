/*
 * Stores a manually set time as UTC; the constructor fills the offset first because Set may
 * convert with it.
 */
#include "platform/SettableClock.hpp"

namespace platform {

SettableClock::SettableClock(DateTime utcNow, TimeSpan localOffset) : _localOffset(localOffset) {
    Set(utcNow);
}

void SettableClock::Set(const DateTime& now) {
    _utcNow = now.Kind() == DateTimeKind::Local ? ToUniversal(now)
                                                : now.SpecifyKind(DateTimeKind::Utc);
}

}  // namespace platform
