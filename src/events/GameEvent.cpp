/*
 * Maps each box kind to its name and to the video its tap asks for, if it has one.
 */
#include "events/GameEvent.hpp"

namespace GameEvents {

std::string_view EventTypeName(EventType type) {
    switch (type) {
        case EventType::TicketsBox: return "TicketsBox";
        case EventType::WeaponBox: return "WeaponBox";
        case EventType::MagnetBox: return "MagnetBox";
        case EventType::CoinsBox: return "CoinsBox";
        case EventType::LevelUpBox: return "LevelUpBox";
        case EventType::SpeedBoostBox: return "SpeedBoostBox";
        case EventType::BoogieBomb: return "BoogieBomb";
    }
    // Reached only by a number outside the enum, for example one cast from a stored integer.
    return "unknown";
}

std::optional<Ads::VideoType> VideoTypeOf(EventType type) {
    switch (type) {
        // The two enums name some kinds differently, so the pairs are written out instead of cast
        // by value.
        case EventType::TicketsBox: return Ads::VideoType::TwoInOne;
        case EventType::WeaponBox: return Ads::VideoType::WeaponBox;
        case EventType::MagnetBox: return Ads::VideoType::MagnetBox;
        case EventType::CoinsBox: return Ads::VideoType::CoinsBox;
        case EventType::LevelUpBox: return std::nullopt;
        case EventType::SpeedBoostBox: return Ads::VideoType::SpeedBoostBox;
        case EventType::BoogieBomb: return Ads::VideoType::DiscoBomb;
    }
    return std::nullopt;
}

}  // namespace GameEvents
