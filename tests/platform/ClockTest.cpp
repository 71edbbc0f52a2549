/*
 * Checks the calendar arithmetic of LocalDateTime and the two clocks that hand out such times. A
 * table of moment pairs goes through WholeDaysBetween in both orders, and plain tests cover
 * validity, weekdays, addition and the conversion to and from epoch seconds. FixedClock is moved
 * by hand, so its expected times are exact, while SystemClock is held to loose bounds because its
 * value differs from run to run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/FixedClock.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/SystemClock.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

struct DaysCase {
    LocalDateTime last;
    LocalDateTime now;
    std::int64_t days;
};

class WholeDaysTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(WholeDaysTest, CountsWholeDaysOfTheIntervalEitherWayRound) {
    const DaysCase& c = GetParam();
    EXPECT_EQ(LocalDateTime::WholeDaysBetween(c.last, c.now), c.days) << c.last.ToString() << " -> " << c.now.ToString();
    // The result is a size without a sign: swapping the arguments must not turn 1 into -1, nor
    // round 23:59:59 to a different day count.
    EXPECT_EQ(LocalDateTime::WholeDaysBetween(c.now, c.last), c.days);
}

// The last row counts 24 years of 365 days, 8760, plus the 6 leap days of 2000, 2004, 2008, 2012,
// 2016 and 2020, which gives 8766.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeDaysTest,
    ::testing::Values(DaysCase{{2024, 3, 1, 20, 0, 0}, {2024, 3, 1, 20, 0, 0}, 0},
                      DaysCase{{2024, 3, 1, 20, 0, 0}, {2024, 3, 2, 19, 59, 59}, 0},   // 23:59:59
                      DaysCase{{2024, 3, 1, 20, 0, 0}, {2024, 3, 2, 20, 0, 0}, 1},     // 24 h
                      DaysCase{{2024, 3, 1, 20, 0, 0}, {2024, 3, 3, 19, 59, 0}, 1},    // 47:59
                      DaysCase{{2024, 3, 1, 20, 0, 0}, {2024, 3, 3, 20, 0, 0}, 2},     // 48 h
                      DaysCase{{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2},    // leap day between
                      DaysCase{{2023, 2, 28, 12, 0, 0}, {2023, 3, 1, 12, 0, 0}, 1},    // no leap day
                      DaysCase{{2023, 12, 31, 23, 0, 0}, {2024, 1, 1, 23, 0, 0}, 1},   // year end
                      DaysCase{{1969, 12, 31, 0, 0, 0}, {1970, 1, 2, 0, 0, 0}, 2},     // before the epoch
                      DaysCase{{2000, 1, 1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}, 8766}));

TEST(LocalDateTimeTest, InvalidDatesAreRecognisedAndGiveNoDifference) {
    const LocalDateTime good{2024, 1, 1, 0, 0, 0};
    // Each value breaks one range, apart from the all-zero one. 2023 has no 29 February, April has
    // 30 days, and hour 24 and minute 60 lie one past their limits.
    for (LocalDateTime bad : {LocalDateTime{0, 0, 0, 0, 0, 0}, LocalDateTime{2023, 2, 29, 0, 0, 0},
                              LocalDateTime{2024, 13, 1, 0, 0, 0}, LocalDateTime{2024, 4, 31, 0, 0, 0},
                              LocalDateTime{2024, 1, 1, 24, 0, 0}, LocalDateTime{2024, 1, 1, 0, 60, 0},
                              LocalDateTime{2024, 1, 1, 0, 0, -1}, LocalDateTime{10000, 1, 1, 0, 0, 0}}) {
        EXPECT_FALSE(bad.IsValid()) << bad.ToString();
        EXPECT_EQ(LocalDateTime::WholeDaysBetween(good, bad), std::nullopt) << bad.ToString();
        EXPECT_EQ(bad.DayOfWeek(), -1);
        EXPECT_THROW(bad.AddDays(1), std::invalid_argument);
    }
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas inside the braces.
    EXPECT_TRUE((LocalDateTime{2024, 2, 29, 23, 59, 59}.IsValid()));
}

TEST(LocalDateTimeTest, DayOfWeekAndArithmetic) {
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}.DayOfWeek()), 4);   // Thursday
    EXPECT_EQ((LocalDateTime{2024, 3, 10, 8, 0, 0}.DayOfWeek()), 0);  // Sunday
    EXPECT_EQ((LocalDateTime{1969, 12, 31, 0, 0, 0}.DayOfWeek()), 3);  // Wednesday

    LocalDateTime t{2024, 12, 31, 23, 59, 30};
    EXPECT_EQ(t.AddSeconds(45), (LocalDateTime{2025, 1, 1, 0, 0, 15}));
    // 2024 is a leap year, so 366 days back from its last day is the last day of 2023, with the
    // time of day untouched.
    EXPECT_EQ(t.AddDays(-366), (LocalDateTime{2023, 12, 31, 23, 59, 30}));
    EXPECT_EQ(t.ToString(), "2024-12-31 23:59:30");

    // -86401 is 1969-12-30 23:59:59, so the conversion has to round towards the earlier day for
    // negative seconds.
    for (std::int64_t s : {std::int64_t{-86401}, std::int64_t{0}, std::int64_t{1700000000}}) {
        EXPECT_EQ(LocalDateTime::FromSecondsSinceEpoch(s).SecondsSinceEpoch(), s);
    }
}

TEST(FixedClockTest, ReadsWhatItIsToldAndRefusesImpossibleTimes) {
    FixedClock clock({2024, 5, 1, 20, 0, 0});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 5, 1, 20, 0, 0}));
    // One minute short of a day: 20:00 becomes 19:59 on the next date.
    clock.AdvanceSeconds(24 * 3600 - 60);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 5, 2, 19, 59, 0}));
    clock.AdvanceDays(-3);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 4, 29, 19, 59, 0}));
    EXPECT_THROW(clock.Set({2024, 2, 30, 0, 0, 0}), std::invalid_argument);
    // A refused Set leaves the clock at its former time.
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 4, 29, 19, 59, 0}));
}

TEST(SystemClockTest, GivesAValidLocalTime) {
    LocalDateTime now = SystemClock().Now();
    EXPECT_TRUE(now.IsValid()) << now.ToString();
    EXPECT_GE(now.year, 2024);
}

}  // namespace
}  // namespace sc
