#pragma once
// SystemClock: the real local time of this machine, to the second.

#include "engine/platform/Clock.h"

namespace sc {

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override;
};

}  // namespace sc
