/*
 * Holds a settable time; Set checks before it assigns, so a rejected date leaves the old time in
 * place.
 */
#include "engine/platform/FixedClock.h"

#include <stdexcept>

namespace sc {

FixedClock::FixedClock() : now_{2024, 1, 1, 12, 0, 0} {}

FixedClock::FixedClock(const LocalDateTime& now) : FixedClock() { Set(now); }

void FixedClock::Set(const LocalDateTime& now) {
    if (!now.IsValid()) throw std::invalid_argument("not a valid date and time: " + now.ToString());
    now_ = now;
}

}  // namespace sc
