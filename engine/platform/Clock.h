#pragma once
// Clock: the device's local date and time.

#include "engine/platform/LocalDateTime.h"

namespace sc {

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

}  // namespace sc
