#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/VideoType.hpp"

namespace GameEvents {

// The kind of a box on the board; the values are stored and compared as integers.
enum class EventType : int {
    TicketsBox = 0,
    WeaponBox = 1,
    MagnetBox = 2,
    CoinsBox = 3,
    LevelUpBox = 4,
    SpeedBoostBox = 5,
    BoogieBomb = 6,
};

std::string_view EventTypeName(EventType type);
// The rewarded-video purpose a tap on a box of this kind asks for; -1 for none.
std::optional<Ads::VideoType> VideoTypeOf(EventType type);  // nullopt: no video

// The description of one box kind: what it looks like and what its panel says.
struct GameEvent {
    EventType eventType = EventType::MagnetBox;
    std::string Title;
    std::string Icon;
    std::string Description;
    std::string WatchButtonText;
    std::string DestroyButtonText;
    std::string Sprite;  // the box's picture on the board
};

}  // namespace GameEvents
