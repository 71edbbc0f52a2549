/*
 * Turns calendar fields into a count of seconds and back, and does its arithmetic on that count.
 * SecondsSinceEpoch is the gate: it refuses invalid fields, and weekday, addition and difference
 * all go through it. FromSecondsSinceEpoch does not check the year range, so AddSeconds validates
 * what it gets back.
 */
#include "engine/platform/LocalDateTime.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace sc {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds down where plain division rounds toward zero: -1 / 86400 is 0, but the second before the
// epoch belongs to day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

bool LocalDateTime::IsValid() const {
    if (year < 1 || year > 9999) return false;
    // Rough ranges come first because the casts to unsigned below need non-negative values;
    // date.ok() then rejects days such as 30 February.
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::optional<std::int64_t> LocalDateTime::SecondsSinceEpoch() const {
    if (!IsValid()) return std::nullopt;
    std::chrono::sys_days days{std::chrono::year_month_day{std::chrono::year{year},
                                                           std::chrono::month{static_cast<unsigned>(month)},
                                                           std::chrono::day{static_cast<unsigned>(day)}}};
    std::int64_t d = days.time_since_epoch().count();
    return d * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSecondsSinceEpoch(std::int64_t seconds) {
    std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // Always 0 to 86399 because the day was rounded down: -1 gives day -1 and rest 86399, which is
    // 1969-12-31 23:59:59.
    std::int64_t rest = seconds - days * kSecondsPerDay;
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    LocalDateTime out;
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

// The + 7 keeps the remainder non-negative before the epoch: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int LocalDateTime::DayOfWeek() const {
    auto seconds = SecondsSinceEpoch();
    if (!seconds) return -1;
    // 1970-01-01 was a Thursday.
    return static_cast<int>((FloorDiv(*seconds, kSecondsPerDay) % 7 + 7 + 4) % 7);
}

LocalDateTime LocalDateTime::AddSeconds(std::int64_t seconds) const {
    auto now = SecondsSinceEpoch();
    if (!now) throw std::invalid_argument("not a valid date and time: " + ToString());
    LocalDateTime out = FromSecondsSinceEpoch(*now + seconds);
    if (!out.IsValid()) throw std::invalid_argument("date out of range after adding seconds to " + ToString());
    return out;
}

LocalDateTime LocalDateTime::AddDays(int days) const { return AddSeconds(static_cast<std::int64_t>(days) * kSecondsPerDay); }

std::optional<std::int64_t> LocalDateTime::WholeDaysBetween(const LocalDateTime& a, const LocalDateTime& b) {
    auto sa = a.SecondsSinceEpoch();
    auto sb = b.SecondsSinceEpoch();
    if (!sa || !sb) return std::nullopt;
    // Subtracting the smaller from the larger makes the order of a and b irrelevant. Elapsed time
    // counts, not dates: 23:00 to 01:00 the next day is 0.
    std::int64_t span = *sa > *sb ? *sa - *sb : *sb - *sa;
    return span / kSecondsPerDay;
}

// Does not validate, since AddSeconds prints invalid dates with it in its error messages.
std::string LocalDateTime::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

}  // namespace sc
