/*
 * Turns an event type into its name for board items and into the number of the rewarded video its
 * box asks for, through two plain switches.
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
    // Types are stored as integers, so a value outside the enum can get here.
    return "unknown";
}

int VideoTypeOf(EventType type) {
    switch (type) {
        case EventType::TicketsBox: return 10;     // TwoInOne
        case EventType::WeaponBox: return 9;       // WeaponBox
        case EventType::MagnetBox: return 11;      // MagnetBox
        case EventType::CoinsBox: return 4;        // CoinsBox
        // Negative means no video, and RequestVideo in GameEvents.cpp then does nothing.
        case EventType::LevelUpBox: return -1;
        case EventType::SpeedBoostBox: return 15;  // SpeedBoostBox
        case EventType::BoogieBomb: return 12;     // DiscoBomb
    }
    return -1;
}

}  // namespace GameEvents
