/*
 * Checks the reminders a phone gets when the player leaves the game, using a settable clock and a
 * device that records what is scheduled and cancelled. Pausing or quitting replaces the whole set
 * of thirty, and coming back clears it. The notification switch in the settings clears it as well
 * and keeps later departures from scheduling more.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "analytics/notifications/CustomNotifications.hpp"
#include "persistence/Settings.hpp"
#include "platform/Notifications.hpp"
#include "platform/SettableClock.hpp"

namespace {

using Notifications::CustomNotifications;

struct NotificationsFixture : GameFixture {
    platform::SettableClock clock;
    platform::RecordingNotifications device;
    Settings* settings = nullptr;
    CustomNotifications* reminders = nullptr;

    // The clock and the device must be in the services before the components are added, and the
    // frame lets those start; by then the channel is registered.
    NotificationsFixture() {
        services.clock = &clock;
        services.notifications = &device;
        engine::Node& managers = scene.Root().AddChild("Managers");
        settings = &scene.Add<Settings>(&managers);
        reminders = &scene.Add<CustomNotifications>(&managers);
        Frames(1);
    }
    std::size_t Scheduled() const { return device.Scheduled().size(); }
};

TEST(NotificationsTest, LeavingSchedulesOneAfterFifteenMinutesThenOneADayForTwentyNineDays) {
    NotificationsFixture f;
    ASSERT_EQ(f.device.Channels().size(), 1u);
    EXPECT_EQ(f.device.Channels()[0].id, "default_test_channel_5");
    EXPECT_EQ(f.device.Channels()[0].importance, 4);
    // Taken before the pause, since the fire times are compared as exact offsets from this moment.
    const platform::DateTime now = f.clock.LocalNow();
    f.scene.SendApplicationPause(true);
    ASSERT_EQ(f.Scheduled(), 30u);
    const auto& first = f.device.Scheduled().front();
    EXPECT_EQ(first.fireTime, now.AddSeconds(900));
    EXPECT_EQ(first.title, "🤩 Mergeworks");
    EXPECT_EQ(first.text, "👏 Let's come back, you're doing great!");
    EXPECT_EQ(first.channel, "default_test_channel_5");
    // The list is in order of time: index 0 is the fifteen-minute reminder and index n is n days
    // away, up to 29.
    EXPECT_EQ(f.device.Scheduled()[1].fireTime, now.AddDays(1));
    EXPECT_EQ(f.device.Scheduled().back().fireTime, now.AddDays(29));
}

TEST(NotificationsTest, ReturningWithinFifteenMinutesLeavesNoneScheduled) {
    NotificationsFixture f;
    f.scene.SendApplicationPause(true);
    // 600 seconds is short of the first reminder's 900, so all thirty are still waiting when the
    // player returns.
    f.clock.AdvanceSeconds(600);
    f.scene.SendApplicationPause(false);
    EXPECT_EQ(f.Scheduled(), 0u);
}

TEST(NotificationsTest, LeavingTwiceKeepsThirty) {
    NotificationsFixture f;
    f.scene.SendApplicationPause(true);
    // Without cancelling first, the second departure would leave 60.
    f.scene.SendApplicationQuit();  // a pause followed by the quit, as a phone closes an app
    EXPECT_EQ(f.Scheduled(), 30u);
    f.scene.SendApplicationPause(true);
    EXPECT_EQ(f.Scheduled(), 30u);
}

TEST(NotificationsTest, SwitchedOffNothingIsScheduledAndWhatWasIsCancelled) {
    NotificationsFixture f;
    f.scene.SendApplicationPause(true);
    f.scene.SendApplicationPause(false);
    f.scene.SendApplicationPause(true);
    ASSERT_EQ(f.Scheduled(), 30u);  // a background trip the player came back from mid-way
    // The click toggles the setting; the thirty scheduled above show it was on, so one click turns
    // it off.
    f.settings->OnClick_Notification();
    EXPECT_EQ(f.Scheduled(), 0u) << "switching off cancels";
    // Read after the switch's own cancelling, so only cancels made on leaving can raise it. The
    // scheduled count is zero either way and could not show them.
    const int cancels = f.device.Cancels();
    f.scene.SendApplicationPause(true);
    f.scene.SendApplicationQuit();
    EXPECT_EQ(f.Scheduled(), 0u);
    EXPECT_GT(f.device.Cancels(), cancels) << "leaving still cancels";
}

}  // namespace
