#pragma once

#include <cstdint>

namespace engine {

// Ids are never reused within a scene, so a handle kept after its target died is simply refused.
using OwnerId = std::uint64_t;
constexpr OwnerId kNoOwner = 0;

struct CallHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CallHandle, CallHandle) = default;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
