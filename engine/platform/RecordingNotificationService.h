#pragma once
// RecordingNotificationService: records every cancel and schedule in order and can be told to
// fail, so the game's error paths can be tested. For tests and scenarios.

#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NotificationService.h"

namespace sc {

class RecordingNotificationService : public NotificationService {
public:
    struct Call {
        enum class Kind { Cancel, Schedule };
        Kind kind;
        int id;
        std::optional<LocalNotification> notification;  // for Schedule
    };

    void Cancel(int id) override;
    void Schedule(const LocalNotification& notification) override;

    const std::vector<Call>& Calls() const { return calls_; }
    const std::map<int, LocalNotification>& Pending() const { return pending_; }
    void Clear();

    // While set, the call is recorded and then throws std::runtime_error with this text.
    void FailCancelWith(std::optional<std::string> message) { failCancel_ = std::move(message); }
    void FailScheduleWith(std::optional<std::string> message) { failSchedule_ = std::move(message); }

private:
    std::vector<Call> calls_;
    std::map<int, LocalNotification> pending_;
    std::optional<std::string> failCancel_;
    std::optional<std::string> failSchedule_;
};

}  // namespace sc
