/*
 * Replaces the pending reminder with a new one each time the component starts. Start cancels by
 * the fixed id, then ScheduleCustom fills in a notification under that same id, which is what lets
 * the next start find it. The two steps have separate try blocks, so a failed cancel does not stop
 * the scheduling.
 */
#include "game/menus/DailyNotification.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/AppInfo.h"
#include "game/menus/DailyReward.h"

namespace sc {
namespace {

// Throws instead of returning null, so a missing service lands in the same catch blocks as a call
// that fails.
NotificationService& Notifications() {
    if (!ActiveServices::Installed() || !ActiveServices::Get().notifications)
        throw std::runtime_error("there is no notification service");
    return *ActiveServices::Get().notifications;
}

}  // namespace

void DailyNotification::Start() {
    try {
        Notifications().Cancel(kNotificationId);
        Log::Info("Notification: Daily Notification Canceled.");
    } catch (const std::exception& e) {
        Log::Warning(std::string("Notification: Exception in Scheduling...") + e.what());
    }
    ScheduleCustom();
}

void DailyNotification::ScheduleCustom() {
    try {
        LocalNotification n;
        n.id = kNotificationId;
        // Converted to double before multiplying, so a large Hours cannot overflow an integer; the
        // default 24 gives 86400 seconds.
        n.delaySeconds = static_cast<double>(Hours) * 3600.0;
        n.repeatSeconds = 0;
        const bool haveApp = ActiveServices::Installed() && ActiveServices::Get().app;
        n.title = haveApp ? ActiveServices::Get().app->ProductName() : AppInfo::kProductName;
        n.text = MessageText;
        n.ticker = MessageText;
        n.sound = true;
        n.vibrate = true;
        n.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
        n.light = true;
        n.lightColor = {1, 0, 0, 1};
        n.lightOnMs = 1000;
        n.lightOffMs = 1000;
        n.smallIcon = "star";
        n.smallIconColor = {0, 0.5f, 0, 1};
        n.largeIcon = "app_icon";
        n.exact = false;
        n.importance = NotificationImportance::Max;
        n.data = "notification created at " + DailyReward::Now().ToString();
        Notifications().Schedule(n);
        // Reached only if Schedule did not throw.
        Log::Info("Notification: Scheduled Success.");
    } catch (const std::exception& e) {
        Log::Warning(std::string("Notification: Exception in Creating...") + e.what());
    }
}

}  // namespace sc
