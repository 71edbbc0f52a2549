#pragma once
// DailyReward: coins for playing on consecutive days. When the main menu starts it compares the
// local clock with the time of the last collected reward: under a whole day nothing happens, one
// whole day (up to, not including, two) goes on to the next streak day, two or more start the
// streak over. In the latter cases, and on the first start of a new record, the dialog opens with
// the buttons up to today's day enabled; collecting pays today's amount and saves the time.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace sc {

struct LocalDateTime;

class DailyReward : public Component {
public:
    Ref<GameObject> DailyRewardDilog;
    std::vector<Ref<Button>> DaysButton;  // one per streak day, day 1 first; its length is the streak
    std::int32_t dayCount = 0;            // today's position in the streak, from 0 (day 1)
    std::vector<std::int32_t> DayReward;  // coins of each streak day, day 1 first

    template <class V>
    void Reflect(V& v) {
        v.Field("DailyRewardDilog", DailyRewardDilog);
        v.Field("DaysButton", DaysButton);
        v.Field("dayCount", dayCount);
        v.Field("DayReward", DayReward);
        v.Operation("setReward", &DailyReward::setReward);
        v.Operation("GetReward", &DailyReward::GetReward);
        v.Operation("SetValues", &DailyReward::SetValues);
    }

    void Start() override;

    // Opens the dialog on dayCount and enables the buttons of days 1 to dayCount + 1.
    void setReward();
    // Pays today's amount, records the collection and closes the dialog. Pays only while a
    // reward is on offer, so a second press (or a stale button) cannot pay twice.
    void GetReward();
    // Saves the collection: the time now and one more day in the streak.
    void SetValues();

    // The local date and time from the installed clock (the machine's own without one).
    static LocalDateTime Now();

private:
    bool offered_ = false;
};

}  // namespace sc
