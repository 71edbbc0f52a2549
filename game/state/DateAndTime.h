#pragma once
// A local calendar date and time as the save file keeps it.

#include <cstdint>

namespace sc {

struct DateAndTime {
    std::int32_t year = 1;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("year", year);
        v.Field("month", month);
        v.Field("day", day);
        v.Field("hour", hour);
        v.Field("minute", minute);
        v.Field("second", second);
    }

    bool operator==(const DateAndTime&) const = default;
};

}  // namespace sc
