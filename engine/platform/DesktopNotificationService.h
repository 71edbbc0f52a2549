#pragma once
// DesktopNotificationService: the desktop has no tray of ours, so the schedule is kept in memory
// and logged; the front end may show what has come due.

#include <memory>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/NotificationService.h"

namespace sc {

class DesktopNotificationService : public NotificationService {
public:
    struct Pending {
        LocalNotification notification;
        LocalDateTime due;
    };

    explicit DesktopNotificationService(std::shared_ptr<const Clock> clock);

    void Cancel(int id) override;
    // Throws std::invalid_argument for a negative or non-finite delay or repeat.
    void Schedule(const LocalNotification& notification) override;

    const std::vector<Pending>& PendingNotifications() const { return pending_; }
    // Removes and returns what is due by the clock's time; repeating ones are scheduled again.
    std::vector<LocalNotification> TakeDue();

private:
    std::shared_ptr<const Clock> clock_;
    std::vector<Pending> pending_;
};

}  // namespace sc
