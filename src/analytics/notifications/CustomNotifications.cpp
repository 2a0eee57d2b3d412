/*
 * Keeps the device's scheduled reminders in step with whether the player is in the game. Awake and
 * resuming clear them, while pausing and quitting rebuild them through ScheduleReminders. Each
 * service is looked up when needed, and a host without notifications turns these steps into
 * no-ops.
 */
#include "analytics/notifications/CustomNotifications.hpp"

#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Notifications.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Notifications {

void CustomNotifications::Awake() {
    ClearAllNotifications();
    if (platform::Notifications* device = GetScene().Services().notifications)
        device->RegisterChannel({kChannelId, kChannelName, kChannelDescription, kChannelImportance});
}

void CustomNotifications::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleReminders();
    else
        ClearAllNotifications();
}

void CustomNotifications::OnApplicationQuit() { ScheduleReminders(); }

bool CustomNotifications::NotificationsOn() const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    // The stored value is inverted: 0 means on, and so does a missing key or a host without Prefs.
    return !prefs || prefs->GetInt(kSettingKey, 0) == 0;
}

std::string CustomNotifications::Title() const { return "🤩 " + displayName; }

void CustomNotifications::ScheduleReminders() {
    ClearAllNotifications();
    if (!NotificationsOn()) return;
    SendNotification(kFirstReminderSeconds, 0, false);
    for (int day = 1; day <= kDailyReminders; ++day) SendNotification(0, day, false);
}

void CustomNotifications::SendNotification(double seconds, double days, bool /*isCards*/) {
    platform::Notifications* device = GetScene().Services().notifications;
    const platform::Clock* clock = GetScene().Services().clock;
    if (!device || !clock) return;
    const platform::DateTime now = clock->LocalNow();
    // A non-zero seconds wins and days is ignored: (900, 0) gives 15 minutes from now, (0, 3)
    // gives three days from now.
    const platform::DateTime at = seconds != 0 ? now.AddSeconds(seconds) : now.AddDays(days);
    device->Schedule({Title(), kText, kChannelId, at});
}

void CustomNotifications::ClearAllNotifications() {
    if (platform::Notifications* device = GetScene().Services().notifications) device->CancelAll();
}

}  // namespace Notifications
