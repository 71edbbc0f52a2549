#pragma once
// LocalDateTime: a wall-clock date and time as the player's device shows it, to the second, with
// no time zone attached. Differences are taken between the fields as written, so a reward
// collected at 20:00 opens again at 20:00 the next day whatever daylight saving did in between.

#include <cstdint>
#include <optional>
#include <string>

namespace sc {

struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // A real calendar date (years 1 to 9999) and a time of day from 00:00:00 to 23:59:59.
    bool IsValid() const;

    // 0 = Sunday ... 6 = Saturday; -1 for an invalid date.
    int DayOfWeek() const;

    // Seconds since 1970-01-01 00:00:00 of the same clock; nothing for an invalid date.
    std::optional<std::int64_t> SecondsSinceEpoch() const;
    static LocalDateTime FromSecondsSinceEpoch(std::int64_t seconds);

    // Throw std::invalid_argument on an invalid date.
    LocalDateTime AddSeconds(std::int64_t seconds) const;
    LocalDateTime AddDays(int days) const;

    // Whole days in the absolute length of the interval between a and b, truncated: 47 h 59 min
    // is 1 day either way round. Nothing when either date is invalid.
    static std::optional<std::int64_t> WholeDaysBetween(const LocalDateTime& a, const LocalDateTime& b);

    // "2026-12-23 20:00:05".
    std::string ToString() const;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace sc
