#pragma once

#include <optional>
#include <string_view>

#include "core/VideoType.hpp"

namespace Ads {

std::string_view VideoTypeName(VideoType type);
std::optional<VideoType> VideoTypeNamed(std::string_view name);
bool IsVideoType(int value);
// The analytics placement; types without one send no ad event.
std::optional<std::string_view> Placement(VideoType type);
// Whether the reward dispatch has a handler for the type at all.
bool HasRewardHandler(VideoType type);

}  // namespace Ads
