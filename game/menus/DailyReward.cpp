/*
 * Offers a coin reward by comparing the current local time with the saved time of the last
 * collection. Start decides whether a reward is due and which streak day it is, and setReward
 * opens the dialog and marks the offer. GetReward pays against that offer, then calls SetValues to
 * stamp the time, lengthen the streak and save. The record in DataHandler is shared by these
 * steps, while offered_ lives only in this component.
 */
#include "game/menus/DailyReward.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/SystemClock.h"
#include "game/state/Coins.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"

namespace sc {
namespace {

LocalDateTime FromSaved(const DateAndTime& d) { return {d.year, d.month, d.day, d.hour, d.minute, d.second}; }

DataHandler* Holder(const char* what) {
    DataHandler* h = DataHandler::Instance();
    if (!h) Log::Warning(std::string("DailyReward: no saved game is loaded (no DataHandler); ") + what);
    return h;
}

}  // namespace

LocalDateTime DailyReward::Now() {
    if (ActiveServices::Installed() && ActiveServices::Get().clock) return ActiveServices::Get().clock->Now();
    return SystemClock().Now();
}

void DailyReward::Start() {
    DataHandler* holder = Holder("no daily reward this time");
    if (!holder) return;
    holder->ReloadData();
    GameData& data = holder->Data;

    // On a new record dayCount keeps its starting value (0 by default), so day 1 is offered
    // without a look at oldDate.
    if (data.isFirstTime) {
        Log::Info("out");
        data.isFirstTime = false;
    } else {
        Log::Info("in ");
        const LocalDateTime now = Now();
        const LocalDateTime last = FromSaved(data.oldDate);
        const auto days = LocalDateTime::WholeDaysBetween(now, last);
        const auto streak = static_cast<std::int32_t>(DaysButton.size());
        if (!days) {
            // A date no calendar has cannot tell a day's gap: the streak starts over, as after a
            // missed day, and the player still gets today's reward.
            Log::Warning("DailyReward: the last reward's date " + last.ToString() +
                         " is not a date; the streak starts over");
            data.continuesDaysPlaying = 0;
        } else if (*days == 0) {
            // Leaves without saving or opening the dialog; offered_ stays false, so GetReward pays
            // nothing.
            return;
        } else if (*days == 1) {
            // A count past the streak's end (a shorter streak in newer content, an edited save)
            // starts over as a completed streak does, rather than offering a day that is not there.
            if (data.continuesDaysPlaying >= streak || data.continuesDaysPlaying < 0) data.continuesDaysPlaying = 0;
            // The saved count of collected days is also today's index: after day 1 is collected it
            // is 1, so today is day 2 and pays DayReward[1]. With 7 buttons, a count of 7 has just
            // been set back to 0.
            dayCount = data.continuesDaysPlaying;
        } else {
            data.continuesDaysPlaying = 0;
        }
    }
    // Saves the first-time flag and any restarted streak before the dialog opens. oldDate is left
    // alone, since only SetValues moves it.
    SaveLoadManager::SaveDate(data);
    setReward();
}

void DailyReward::setReward() {
    Log::Info(std::to_string(dayCount));
    if (GameObject* dialog = DailyRewardDilog.Get()) dialog->SetActive(true);
    for (std::int32_t i = 0; i <= dayCount && i < static_cast<std::int32_t>(DaysButton.size()); ++i)
        if (Button* b = DaysButton[static_cast<std::size_t>(i)].Get()) b->interactable = true;
    offered_ = true;
}

void DailyReward::GetReward() {
    if (!offered_) {
        Log::Warning("DailyReward: no reward is on offer now; nothing is paid");
        return;
    }
    DataHandler* holder = Holder("the reward cannot be paid");
    if (!holder) return;
    // DayReward and DaysButton are separate lists and may differ in length, so the index is
    // checked here as well. Leaving before any change keeps the offer and the dialog open.
    if (dayCount < 0 || dayCount >= static_cast<std::int32_t>(DayReward.size())) {
        Log::Error("DailyReward: no coin amount for day " + std::to_string(dayCount + 1) + " (DayReward has " +
                   std::to_string(DayReward.size()) + ")");
        return;
    }
    holder->ReloadData();
    holder->Data.coins = AddCoinsSaturated(holder->Data.coins, DayReward[static_cast<std::size_t>(dayCount)]);
    offered_ = false;
    // Also what saves the coins just added, so the record must not be reloaded between the payment
    // and this call.
    SetValues();
    if (GameObject* dialog = DailyRewardDilog.Get()) dialog->SetActive(false);
}

void DailyReward::SetValues() {
    DataHandler* holder = Holder("the collection cannot be saved");
    if (!holder) return;
    const LocalDateTime now = Now();
    DateAndTime& d = holder->Data.oldDate;
    d.year = now.year;
    d.month = now.month;
    d.day = now.day;
    d.hour = now.hour;
    d.minute = now.minute;
    d.second = now.second;
    holder->Data.continuesDaysPlaying += 1;
    SaveLoadManager::SaveDate(holder->Data);
}

}  // namespace sc
