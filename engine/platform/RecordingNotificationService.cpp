/*
 * Logs each call before it can fail, then throws the configured message or updates the pending
 * notifications, so a failed call is recorded but leaves pending_ as it was.
 */
#include "engine/platform/RecordingNotificationService.h"

#include <stdexcept>

namespace sc {

void RecordingNotificationService::Cancel(int id) {
    calls_.push_back({Call::Kind::Cancel, id, std::nullopt});
    if (failCancel_) throw std::runtime_error(*failCancel_);
    pending_.erase(id);
}

void RecordingNotificationService::Schedule(const LocalNotification& notification) {
    calls_.push_back({Call::Kind::Schedule, notification.id, notification});
    if (failSchedule_) throw std::runtime_error(*failSchedule_);
    pending_[notification.id] = notification;
}

void RecordingNotificationService::Clear() {
    calls_.clear();
    pending_.clear();
}

}  // namespace sc
