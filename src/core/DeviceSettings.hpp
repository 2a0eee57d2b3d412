#pragma once

#include <vector>

#include "engine/Geometry.hpp"

// Grid layout of one device type, as parallel lists by layout level (only level 0 is used).
struct DeviceSettings {
    std::vector<engine::Vec2> CellSize;
    std::vector<engine::Vec2> Spacing;
    std::vector<int> PaddingLeft;
    std::vector<int> PaddingTop;
    std::vector<int> ConstraightCount;  // columns

    bool HasLevel(int level) const {
        auto n = static_cast<std::size_t>(level);
        return level >= 0 && n < CellSize.size() && n < Spacing.size() && n < PaddingLeft.size() &&
               n < PaddingTop.size() && n < ConstraightCount.size();
    }
};
