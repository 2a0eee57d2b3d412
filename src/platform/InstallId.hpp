#pragma once

#include <string>

namespace platform {

// 128 bits from the system's random device as 32 hex digits: an install's id, made once and
// kept by whoever asked. Not the game's seeded random source on purpose: two installs started
// with the same seed must not share an id (the analytics collector keeps one event per id).
std::string NewInstallId();

}  // namespace platform
