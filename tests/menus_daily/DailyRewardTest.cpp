// The daily reward as the main menu runs it: the real prefab, a save file and a fixed clock.

#include <array>
#include <vector>

#include "tests/menus_daily/DailyTestSupport.h"

namespace sc::test {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

const LocalDateTime kLast = {2026, 12, 20, 20, 0, 0};

// The content: one button per day with its number and amount, all shut until the reward opens.
TEST_F(DailyScene, EveryDayButtonShowsItsDayAndAmountAndStartsShut) {
    StartMenu();  // a new record opens the dialog; the labels are what matter here
    DailyReward& r = reward();
    ASSERT_GE(r.DaysButton.size(), 2u);
    ASSERT_GE(r.DayReward.size(), r.DaysButton.size());
    EXPECT_EQ(r.DailyRewardDilog.Get(), SceneLoader::FindLive("/DailyReward/Dialog"));
    for (std::size_t i = 0; i < r.DaysButton.size(); ++i) {
        const std::string path = DayButton(static_cast<int>(i) + 1);
        ASSERT_EQ(r.DaysButton[i].Get(), SceneLoader::FindLive(path)->GetComponent<Button>()) << path;
        EXPECT_EQ(SceneLoader::FindLive(path + "/Day")->GetComponent<Text>()->text, "DAY " + std::to_string(i + 1));
        EXPECT_EQ(SceneLoader::FindLive(path + "/Coins")->GetComponent<Text>()->text, std::to_string(r.DayReward[i]));
        if (i > 0) {
            EXPECT_GT(r.DayReward[i], r.DayReward[i - 1]) << "each day in a row pays more";
        }
    }
    EXPECT_EQ(EnabledDays(), 1) << "only the first day opens on a new record";
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(DailyScene, FirstStartOfANewRecordOffersDayOneWithoutLookingAtTheDate) {
    SetClock(At(2026, 12, 23, 9, 30, 15));
    StartMenu();  // no save file: the holder writes its default record (date 0001-01-01)
    EXPECT_TRUE(Logged("out"));
    EXPECT_FALSE(Logged("in "));
    EXPECT_TRUE(Logged("0"));
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(reward().dayCount, 0);
    EXPECT_EQ(EnabledDays(), 1);
    GameData saved = Saved();
    EXPECT_FALSE(saved.isFirstTime) << "the first start is written at once";
    EXPECT_EQ(saved.continuesDaysPlaying, 0);
    EXPECT_EQ(saved.oldDate, DateAndTime{}) << "nothing collected yet";

    const int coins = saved.coins;
    AdvanceClock(5);
    Click(DayButton(1));
    saved = Saved();
    EXPECT_EQ(saved.coins, coins + reward().DayReward[0]);
    EXPECT_EQ(saved.continuesDaysPlaying, 1);
    EXPECT_EQ(saved.oldDate, (DateAndTime{2026, 12, 23, 9, 30, 20}));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Errors(), 0) << Lines();
}

// Whole days since the last collection, measured from the time of day it was collected.
struct StartCase {
    const char* name;
    std::int64_t since;  // seconds from the last collection to this start (negative: clock set back)
    int collected;       // days of the streak collected so far
    bool opens;
    int day;          // the day on offer (from 1) when it opens
    int streakAfter;  // continuesDaysPlaying saved by the start
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class DailyStart : public DailyScene, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DailyStart, OpensOnTheDayTheGapGives) {
    const StartCase& c = GetParam();
    Seed(Played(kLast, c.collected));
    const std::string before = SavedBytes();
    SetClock(kLast.AddSeconds(c.since));
    StartMenu();
    EXPECT_TRUE(Logged("in "));
    EXPECT_FALSE(Logged("out"));
    EXPECT_EQ(DialogOpen(), c.opens);
    if (c.opens) {
        EXPECT_EQ(reward().dayCount, c.day - 1);
        EXPECT_EQ(EnabledDays(), c.day);
        EXPECT_TRUE(Logged(std::to_string(c.day - 1)));
        EXPECT_EQ(Saved().continuesDaysPlaying, c.streakAfter);
        EXPECT_EQ(Saved().oldDate, Played(kLast, 0).oldDate) << "only collecting moves the date";
    } else {
        EXPECT_EQ(EnabledDays(), 0);
        EXPECT_EQ(SavedBytes(), before) << "nothing is written under a day";
    }
    EXPECT_EQ(Errors(), 0) << Lines();
}

INSTANTIATE_TEST_SUITE_P(Gaps, DailyStart,
                         ::testing::Values(StartCase{"SameMoment", 0, 3, false, 0, 3},
                                           StartCase{"OneMinuteShortOfADay", kDay - kMinute, 3, false, 0, 3},
                                           StartCase{"OneSecondShortOfADay", kDay - 1, 3, false, 0, 3},
                                           StartCase{"ExactlyADay", kDay, 3, true, 4, 3},
                                           StartCase{"ADayAndAHalf", kDay + 12 * kHour, 1, true, 2, 1},
                                           StartCase{"OneMinuteShortOfTwoDays", 2 * kDay - kMinute, 3, true, 4, 3},
                                           StartCase{"ExactlyTwoDays", 2 * kDay, 3, true, 1, 0},
                                           StartCase{"AWeekLater", 7 * kDay + 5 * kHour, 6, true, 1, 0},
                                           StartCase{"ADayAfterTheLastDay", kDay, 7, true, 1, 0},
                                           StartCase{"ADayAfterTheLastDayButOne", kDay, 6, true, 7, 6},
                                           StartCase{"CountPastTheStreakEnd", kDay, 40, true, 1, 0},
                                           StartCase{"NegativeCount", kDay, -3, true, 1, 0},
                                           StartCase{"ClockBackUnderADay", -(kDay - kMinute), 2, false, 0, 2},
                                           StartCase{"ClockBackADay", -kDay, 2, true, 3, 2},
                                           StartCase{"ClockBackThreeDays", -3 * kDay, 2, true, 1, 0}),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST_F(DailyScene, AStreakPaysEachDayInTurnAndStartsOverAfterTheLastDay) {
    SetClock(At(2026, 12, 1, 20, 0, 0));
    StartMenu();
    const std::vector<std::int32_t> amounts = reward().DayReward;
    const int days = static_cast<int>(reward().DaysButton.size());
    int coins = Saved().coins;
    for (int k = 1; k <= days + 2; ++k) {
        SCOPED_TRACE("collection " + std::to_string(k));
        const int day = (k - 1) % days + 1;
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(EnabledDays(), day);
        // Any enabled button collects today's amount: the earlier ones only show the streak.
        Click(DayButton(1));
        coins += amounts[static_cast<std::size_t>(day - 1)];
        EXPECT_EQ(Saved().coins, coins);
        EXPECT_EQ(Saved().continuesDaysPlaying, day);
        EXPECT_FALSE(DialogOpen());

        // Started again and again within the day: nothing more.
        std::int64_t since = 0;
        for (std::int64_t t : {kHour, 20 * kHour, kDay - 1}) {
            AdvanceClock(t - since);
            since = t;
            StartMenu();
            EXPECT_FALSE(DialogOpen());
        }
        AdvanceClock(1);  // a whole day since the collection
        StartMenu();
    }
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(DailyScene, CollectingPaysOnceAndSavesTheTime) {
    Seed(Played(kLast, 2, 500));
    SetClock(kLast.AddSeconds(kDay + 90 * kMinute + 7));
    StartMenu();
    ASSERT_TRUE(DialogOpen());
    const std::int32_t today = reward().DayReward[2];
    Click(DayButton(3));
    EXPECT_EQ(Saved().coins, 500 + today);
    EXPECT_EQ(Saved().continuesDaysPlaying, 3);
    EXPECT_EQ(Saved().oldDate, (DateAndTime{2026, 12, 21, 21, 30, 7}));
    EXPECT_EQ(DataHandler::Instance()->Data.coins, 500 + today);

    // The dialog is gone, but a second press by code or a stale binding pays nothing.
    reward().GetReward();
    Click("/DailyReward/Dialog/Panel/Collect");
    EXPECT_EQ(Saved().coins, 500 + today);
    EXPECT_EQ(Saved().continuesDaysPlaying, 3);
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(DailyScene, CollectReadsTheFileFirstSoCoinsEarnedElsewhereStay) {
    Seed(Played(kLast, 0, 100));
    SetClock(kLast.AddSeconds(kDay));
    StartMenu();
    GameData elsewhere = Saved();
    elsewhere.coins = 7000;  // a reward video paid while the dialog was open
    Seed(elsewhere);
    Click("/DailyReward/Dialog/Panel/Collect");
    EXPECT_EQ(Saved().coins, 7000 + reward().DayReward[0]);
}

TEST_F(DailyScene, AFullPurseStaysFullInsteadOfWrappingRound) {
    Seed(Played(kLast, 0, 2147483600));
    SetClock(kLast.AddSeconds(kDay));
    StartMenu();
    ASSERT_TRUE(DialogOpen());
    Click("/DailyReward/Dialog/Panel/Collect");
    EXPECT_EQ(Saved().coins, 2147483647);
}

TEST_F(DailyScene, ClosingWithoutCollectingOffersItAgainMeasuredFromTheLastCollection) {
    Seed(Played(kLast, 4));
    SetClock(kLast.AddSeconds(kDay + kHour));
    StartMenu();
    ASSERT_TRUE(DialogOpen());
    Click("/DailyReward/Dialog/Panel/Close");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Saved().oldDate, Played(kLast, 0).oldDate);

    // Later the same day and the next day (still under two days from the collection): day 5 again.
    AdvanceClock(2 * kHour);
    StartMenu();
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(EnabledDays(), 5);
    Click("/DailyReward/Dialog/Panel/Close");

    // Two days after the collection the streak is broken, and that is saved at once.
    SetClock(kLast.AddSeconds(2 * kDay));
    StartMenu();
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(EnabledDays(), 1);
    EXPECT_EQ(Saved().continuesDaysPlaying, 0);
}

TEST_F(DailyScene, ASavedDateThatIsNoDateStartsTheStreakOver) {
    for (const DateAndTime bad :
         {DateAndTime{0, 0, 0, 0, 0, 0}, DateAndTime{2026, 2, 30, 10, 0, 0}, DateAndTime{2026, 5, 1, 25, 0, 0}}) {
        SCOPED_TRACE(std::to_string(bad.year) + "-" + std::to_string(bad.month) + "-" + std::to_string(bad.day));
        GameData g = Played(kLast, 3);
        g.oldDate = bad;
        Seed(g);
        SetClock(kLast);
        log_->Clear();
        StartMenu();
        EXPECT_TRUE(DialogOpen());
        EXPECT_EQ(EnabledDays(), 1);
        EXPECT_EQ(Saved().continuesDaysPlaying, 0);
        EXPECT_EQ(Errors(), 0) << Lines();
        Click(DayButton(1));
        EXPECT_EQ(Saved().oldDate, Played(kLast, 0).oldDate) << "collecting mends the date";
    }
}

TEST_F(DailyScene, AMissingAmountForTodayPaysNothingAndSaysSo) {
    Seed(Played(kLast, 2, 300));
    SetClock(kLast.AddSeconds(kDay));
    StartMenu();
    reward().DayReward.resize(2);  // content that forgot day 3
    Click(DayButton(1));
    EXPECT_EQ(Saved().coins, 300);
    EXPECT_EQ(Saved().continuesDaysPlaying, 2);
    EXPECT_GT(Errors(), 0);
}

class DailySceneWithoutHolder : public DailyScene {
protected:
    void SetUp() override {
        withHolder_ = false;
        DailyScene::SetUp();
    }
};

// The menu loaded on its own (a tool, a test) has no saved game: the reward stays shut.
TEST_F(DailySceneWithoutHolder, TheRewardStaysShutAndSaysWhy) {
    StartMenu();
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(std::filesystem::exists(SaveLoadManager::SavePath()));
    EXPECT_EQ(Errors(), 0) << Lines();
    EXPECT_TRUE(log_->Contains("no saved game is loaded"));
}

}  // namespace
}  // namespace sc::test
