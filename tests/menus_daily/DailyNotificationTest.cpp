// The reminder: each start of the menu replaces the pending one; failures are logged, not fatal.

#include "engine/platform/DesktopNotificationService.h"
#include "tests/menus_daily/DailyTestSupport.h"

namespace sc::test {
namespace {

using Kind = RecordingNotificationService::Call::Kind;

TEST_F(DailyScene, EachStartReplacesTheReminderWithOneHoursAhead) {
    // The clock must be set before the menu starts, because the creation time ends up in the
    // reminder's data: 20:00:05 here, then 21:00:05 after the 3600 s advance further down.
    SetClock(At(2026, 12, 23, 20, 0, 5));
    services_.app->SetProductName("Siren City Test");
    StartMenu();
    const DailyNotification& dn = *SceneLoader::FindLive("/DailyReward")->GetComponent<DailyNotification>();
    // Without these two guards, content with zero hours or no text would still match the
    // comparisons below, 0 against 0 and empty against empty.
    ASSERT_GT(dn.Hours, 0);
    ASSERT_FALSE(dn.MessageText.empty());

    // Held by reference, so the same list shows four calls after the second start.
    const auto& calls = services_.notifications->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The cancel has to come before the schedule: both use id 1234, so the other order would
    // remove the reminder just made.
    EXPECT_EQ(calls[0].kind, Kind::Cancel);
    EXPECT_EQ(calls[0].id, 1234);
    EXPECT_EQ(calls[1].kind, Kind::Schedule);
    ASSERT_TRUE(calls[1].notification.has_value());
    const LocalNotification& n = *calls[1].notification;
    EXPECT_EQ(n.id, 1234);
    EXPECT_DOUBLE_EQ(n.delaySeconds, dn.Hours * 3600.0);
    EXPECT_EQ(n.repeatSeconds, 0.0);
    EXPECT_EQ(n.title, "Siren City Test");
    EXPECT_EQ(n.text, dn.MessageText);
    EXPECT_EQ(n.ticker, dn.MessageText);
    EXPECT_TRUE(n.sound);
    EXPECT_TRUE(n.vibrate);
    EXPECT_EQ(n.vibrationPatternMs, (std::vector<int>{500, 500, 500, 500, 500, 500}));
    EXPECT_TRUE(n.light);
    EXPECT_EQ(n.lightColor, (NotificationColor{1, 0, 0, 1}));
    EXPECT_EQ(n.lightOnMs, 1000);
    EXPECT_EQ(n.lightOffMs, 1000);
    EXPECT_EQ(n.smallIconColor, (NotificationColor{0, 0.5f, 0, 1}));
    EXPECT_FALSE(n.smallIcon.empty());
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_FALSE(n.exact);
    EXPECT_EQ(n.importance, NotificationImportance::Max);
    EXPECT_EQ(n.data, "notification created at 2026-12-23 20:00:05");
    EXPECT_TRUE(Logged("Notification: Daily Notification Canceled."));
    EXPECT_TRUE(Logged("Notification: Scheduled Success."));

    // Started again: still exactly one reminder pending, created anew.
    AdvanceClock(3600);
    StartMenu();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].kind, Kind::Cancel);
    EXPECT_EQ(calls[3].kind, Kind::Schedule);
    // Fatal on purpose, since at(1234) below throws when nothing is pending under that id.
    ASSERT_EQ(services_.notifications->Pending().size(), 1u);
    EXPECT_EQ(services_.notifications->Pending().at(1234).data, "notification created at 2026-12-23 21:00:05");
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(DailyScene, AFailingCancelIsLoggedAndTheReminderIsStillScheduled) {
    services_.notifications->FailCancelWith("tray locked");
    StartMenu();
    // A failed cancel is logged with "Scheduling" and a failed schedule with "Creating", which is
    // how the two tests tell the steps apart.
    EXPECT_TRUE(Logged("Notification: Exception in Scheduling...tray locked"));
    EXPECT_FALSE(Logged("Notification: Daily Notification Canceled."));
    EXPECT_TRUE(Logged("Notification: Scheduled Success."));
    EXPECT_EQ(services_.notifications->Pending().count(1234), 1u);
    EXPECT_TRUE(DialogOpen()) << "the rest of the menu goes on";
}

TEST_F(DailyScene, AFailingScheduleIsLoggedAndTheMenuGoesOn) {
    services_.notifications->FailScheduleWith("no permission");
    StartMenu();
    EXPECT_TRUE(Logged("Notification: Daily Notification Canceled."));
    EXPECT_TRUE(Logged("Notification: Exception in Creating...no permission"));
    EXPECT_FALSE(Logged("Notification: Scheduled Success."));
    // The cancel has already gone through by the time the schedule fails, so no reminder is left
    // at all.
    EXPECT_TRUE(services_.notifications->Pending().empty());
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(Errors(), 0) << Lines();
}

// The desktop service refuses a delay that is not a span of time; the refusal is only logged.
TEST(DailyNotificationDesktop, ANegativeDelayIsRefusedAndLogged) {
    auto clock = std::make_shared<FixedClock>();
    DesktopNotificationService desktop(clock);
    Services s;
    s.clock = clock;
    // The deleter does nothing because the service lives on the stack; a normal shared_ptr would
    // try to delete it.
    s.notifications = std::shared_ptr<NotificationService>(&desktop, [](NotificationService*) {});
    ActiveServices::Install(s);
    Log::SetConsole(false);
    LogCapture log;
    {
        DailyNotification dn;
        // Minus two hours comes to a delay of -7200 s.
        dn.Hours = -2;
        dn.MessageText = "back";
        dn.ScheduleCustom();
        EXPECT_TRUE(desktop.PendingNotifications().empty());
        EXPECT_EQ(log.Count("Notification: Exception in Creating..."), 1);
        // The same object is used again, showing that a refusal does not block a later valid
        // schedule.
        dn.Hours = 24;
        dn.ScheduleCustom();
        ASSERT_EQ(desktop.PendingNotifications().size(), 1u);
        // The fixed clock stands still between the calls, so 24 hours ahead equals one day from
        // now exactly.
        EXPECT_EQ(desktop.PendingNotifications()[0].due, clock->Now().AddDays(1));
    }
    // The installed pointer does not own the desktop service, so it is dropped before that local
    // goes out of scope.
    ActiveServices::Clear();
    Log::SetConsole(true);
}

}  // namespace
}  // namespace sc::test
