#pragma once
// NotificationService: local (on-device) notifications. Failures are thrown as std::exception
// so the caller can log the reason; a service never fails silently.

#include "engine/platform/LocalNotification.h"

namespace sc {

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Cancelling an id with nothing pending is not an error.
    virtual void Cancel(int id) = 0;
    // A notification with the id of a pending one replaces it.
    virtual void Schedule(const LocalNotification& notification) = 0;
};

}  // namespace sc
