/*
 * Checks the two notification services. DesktopNotificationService keeps reminders in memory and
 * compares their due times with a clock, which the test shares and moves forward by hand.
 * RecordingNotificationService logs each call in order and can be told to fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/platform/DesktopNotificationService.h"
#include "engine/platform/FixedClock.h"
#include "engine/platform/RecordingNotificationService.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

LocalNotification Reminder(int id, double delay, const std::string& text = "Come back and ride") {
    LocalNotification n;
    n.id = id;
    n.title = "Siren City";
    n.text = text;
    n.delaySeconds = delay;
    return n;
}

TEST(DesktopNotificationServiceTest, KeepsOneReminderPerIdAndHandsItOverWhenDue) {
    auto clock = std::make_shared<FixedClock>(LocalDateTime{2024, 5, 1, 20, 0, 0});
    DesktopNotificationService service(clock);
    test::LogCatcher log;

    service.Cancel(1234);  // nothing pending: not an error
    service.Schedule(Reminder(1234, 24 * 3600, "first"));
    // The id is the key: the second reminder takes the place of the first, so two remain pending,
    // not three.
    service.Schedule(Reminder(1234, 24 * 3600, "second"));  // replaces
    service.Schedule(Reminder(7, 60));
    ASSERT_EQ(service.PendingNotifications().size(), 2u);
    // Looks reminders up by id, so the test does not depend on the order of the list.
    for (const auto& p : service.PendingNotifications()) {
        if (p.notification.id == 7) {
            EXPECT_EQ(p.due, (LocalDateTime{2024, 5, 1, 20, 1, 0}));
        } else {
            EXPECT_EQ(p.notification.text, "second");
            EXPECT_EQ(p.due, (LocalDateTime{2024, 5, 2, 20, 0, 0}));
        }
    }
    EXPECT_TRUE(log.Has(PlatformLogLevel::Info, "notification 1234 scheduled for 2024-05-02 20:00:00"));

    EXPECT_TRUE(service.TakeDue().empty());
    // The clock now stands exactly at the due time of reminder 7, 20:01:00, and that already
    // counts as due.
    clock->AdvanceSeconds(60);
    auto due = service.TakeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, 7);

    service.Cancel(1234);
    // TakeDue removed reminder 7 as it handed it over, and Cancel removed the other.
    EXPECT_TRUE(service.PendingNotifications().empty());
    clock->AdvanceDays(2);
    EXPECT_TRUE(service.TakeDue().empty());
}

TEST(DesktopNotificationServiceTest, RefusesAnImpossibleDelay) {
    DesktopNotificationService service(std::make_shared<FixedClock>());
    // INFINITY is a float, so the cast gives the list a single element type. NaN needs its own
    // case because a test such as "delay < 0" is false for it.
    for (double bad : {-1.0, std::nan(""), static_cast<double>(INFINITY)}) {
        EXPECT_THROW(service.Schedule(Reminder(1, bad)), std::invalid_argument) << bad;
    }
    // A refused delay leaves no entry behind.
    EXPECT_TRUE(service.PendingNotifications().empty());
}

TEST(RecordingNotificationServiceTest, RecordsCallsInOrderAndFailsOnRequest) {
    RecordingNotificationService service;
    service.Cancel(1234);
    service.Schedule(Reminder(1234, 3600));
    ASSERT_EQ(service.Calls().size(), 2u);
    EXPECT_EQ(service.Calls()[0].kind, RecordingNotificationService::Call::Kind::Cancel);
    EXPECT_EQ(service.Calls()[1].kind, RecordingNotificationService::Call::Kind::Schedule);
    EXPECT_EQ(service.Calls()[1].notification->delaySeconds, 3600);
    EXPECT_EQ(service.Pending().count(1234), 1u);

    service.FailCancelWith("no notification permission");
    try {
        service.Cancel(1234);
        // FAIL ends the test by returning, not by throwing, so the catch below does not swallow
        // it.
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no notification permission");
    }
    // A failed Cancel leaves the reminder pending.
    EXPECT_EQ(service.Pending().count(1234), 1u);
    service.FailScheduleWith("channel missing");
    EXPECT_THROW(service.Schedule(Reminder(1, 1)), std::runtime_error);
    // Failed calls are recorded as well: two before the failures and two during them.
    EXPECT_EQ(service.Calls().size(), 4u);
    EXPECT_EQ(service.Pending().count(1), 0u);
}

}  // namespace
}  // namespace sc
