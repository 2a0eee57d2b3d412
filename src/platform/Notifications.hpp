#pragma once

#include <string>
#include <vector>

#include "platform/DateTime.hpp"

namespace platform {

// A channel the device groups the game's notifications under.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;  // 4: high (heads-up)
};

// One reminder to show at `fireTime` (local wall time, as the device shows it).
struct ScheduledNotification {
    std::string title;
    std::string text;
    std::string channel;
    DateTime fireTime;
};

// The device's local notifications: a channel, scheduling, cancelling every scheduled one.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAll() = 0;
};

// Keeps what would be scheduled (the headless dump and the tests read it); used by every host
// whose platform has no scheduler of its own.
class RecordingNotifications final : public Notifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override { _channels.push_back(channel); }
    void Schedule(const ScheduledNotification& notification) override { _scheduled.push_back(notification); }
    void CancelAll() override {
        _scheduled.clear();
        ++_cancels;
    }

    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }
    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    int Cancels() const { return _cancels; }

private:
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _scheduled;
    int _cancels = 0;
};

}  // namespace platform
