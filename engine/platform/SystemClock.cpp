/*
 * Turns the system time into local calendar fields.
 */
#include "engine/platform/SystemClock.h"

#include <ctime>

namespace sc {

LocalDateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, the raw epoch seconds are used, with no time zone applied here.
    if (::localtime_r(&now, &local) == nullptr) {
        return LocalDateTime::FromSecondsSinceEpoch(static_cast<std::int64_t>(now));
    }
    LocalDateTime out;
    // tm counts years from 1900 and months from 0.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    return out;
}

}  // namespace sc
