/*
 * Converts dates between UTC and local time by applying the offset from UtcOffset; the kind is set
 * first because UtcOffset reads the value according to it.
 */
#include "platform/Clock.hpp"

namespace platform {

DateTime Clock::ToLocal(const DateTime& value) const {
    if (value.Kind() == DateTimeKind::Local) return value;
    const DateTime utc = value.SpecifyKind(DateTimeKind::Utc);
    return (utc + UtcOffset(utc)).SpecifyKind(DateTimeKind::Local);
}

DateTime Clock::ToUniversal(const DateTime& value) const {
    if (value.Kind() == DateTimeKind::Utc) return value;
    const DateTime local = value.SpecifyKind(DateTimeKind::Local);
    return (local - UtcOffset(local)).SpecifyKind(DateTimeKind::Utc);
}

}  // namespace platform
