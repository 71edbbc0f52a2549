#pragma once
// FixedClock: a clock that reads what it is told, for tests and scenarios.

#include <cstdint>

#include "engine/platform/Clock.h"

namespace sc {

class FixedClock : public Clock {
public:
    // Starts at 2024-01-01 12:00:00.
    FixedClock();
    explicit FixedClock(const LocalDateTime& now);

    LocalDateTime Now() const override { return now_; }

    // Throws std::invalid_argument for an invalid date.
    void Set(const LocalDateTime& now);
    void AdvanceSeconds(std::int64_t seconds) { now_ = now_.AddSeconds(seconds); }
    void AdvanceDays(int days) { now_ = now_.AddDays(days); }

private:
    LocalDateTime now_;
};

}  // namespace sc
