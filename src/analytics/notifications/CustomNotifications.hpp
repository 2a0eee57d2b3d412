#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace Notifications {

// Reminders for a player who left: one 15 minutes after leaving and one a day for the 29 days
// after, all cancelled when the player comes back. Leaving always cancels what was scheduled
// before scheduling again, so a pause followed by a quit leaves 30, not 60. The player's
// notification switch (settings) stops the scheduling; leaving still cancels.
class CustomNotifications : public engine::SingletonBehaviour<CustomNotifications> {
public:
    static constexpr const char* kChannelId = "default_test_channel_5";
    static constexpr const char* kChannelName = "Default Channel 5";
    static constexpr const char* kChannelDescription = "test_channel 5";
    static constexpr int kChannelImportance = 4;
    static constexpr const char* kText = "👏 Let's come back, you're doing great!";
    static constexpr double kFirstReminderSeconds = 900;
    static constexpr int kDailyReminders = 29;
    static constexpr const char* kSettingKey = "NotificationsOn";  // the settings' switch: 1 is off

    std::string displayName = "Mergeworks";  // the game's name in the reminder's title

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // One reminder at now + `seconds` when seconds is not 0, else at now + `days`.
    void SendNotification(double seconds, double days, bool isCards);
    void ClearAllNotifications();
    // What leaving does: cancel, then (with the switch on) schedule the 30 reminders.
    void ScheduleReminders();
    bool NotificationsOn() const;
    std::string Title() const;
};

}  // namespace Notifications
