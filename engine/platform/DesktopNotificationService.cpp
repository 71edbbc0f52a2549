/*
 * Keeps scheduled notifications in a list, each with a due time worked out from the injected
 * clock. Scheduling replaces an entry with the same id. Nothing fires by itself: TakeDue has to be
 * called to collect what has come due, and it drops one-shot entries while moving repeating ones
 * on to a later time.
 */
#include "engine/platform/DesktopNotificationService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/platform/PlatformLog.h"

namespace sc {

namespace {

// The upper bound keeps the later llround well inside 64 bits.
bool IsGoodSpan(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds < 1e10; }

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::shared_ptr<const Clock> clock) : clock_(std::move(clock)) {}

void DesktopNotificationService::Cancel(int id) {
    auto removed = std::erase_if(pending_, [id](const Pending& p) { return p.notification.id == id; });
    if (removed != 0) PlatformLog::Info("notification " + std::to_string(id) + " cancelled");
}

void DesktopNotificationService::Schedule(const LocalNotification& notification) {
    if (!IsGoodSpan(notification.delaySeconds)) {
        throw std::invalid_argument("notification delay must be a number of seconds from 0 up");
    }
    if (!IsGoodSpan(notification.repeatSeconds)) {
        throw std::invalid_argument("notification repeat must be a number of seconds from 0 up");
    }
    // Both spans are checked before this point, so a rejected request leaves the earlier entry
    // with that id in place.
    Cancel(notification.id);
    LocalDateTime due = clock_->Now().AddSeconds(static_cast<std::int64_t>(std::llround(notification.delaySeconds)));
    pending_.push_back({notification, due});
    PlatformLog::Info("notification " + std::to_string(notification.id) + " scheduled for " + due.ToString() + ": " +
                      notification.title + " - " + notification.text);
}

std::vector<LocalNotification> DesktopNotificationService::TakeDue() {
    std::vector<LocalNotification> due;
    const std::int64_t now = clock_->Now().SecondsSinceEpoch().value_or(0);
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due.SecondsSinceEpoch().value_or(0) > now) {
            ++it;
            continue;
        }
        due.push_back(it->notification);
        // Missed repeats collapse into one: due at 100 with a step of 60 and now at 250, the entry
        // is returned once and moves through 160 and 220 to 280. A repeat under one second counts
        // as one-shot, which keeps the step from rounding to 0.
        if (it->notification.repeatSeconds >= 1) {
            auto step = static_cast<std::int64_t>(std::llround(it->notification.repeatSeconds));
            while (it->due.SecondsSinceEpoch().value_or(0) <= now) it->due = it->due.AddSeconds(step);
            ++it;
        } else {
            it = pending_.erase(it);
        }
    }
    return due;
}

}  // namespace sc
