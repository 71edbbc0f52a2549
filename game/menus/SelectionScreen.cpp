/*
 * Runs a shop carousel for derived screens, which supply the models, the item number, the owned
 * flag and the display step. Number() counts from 1 and has 1 subtracted before it indexes the
 * record, prices and sprites; activeObjectIdx counts from 0 and is what the arrows move, after
 * which Step derives Number() from it. Ownership and coins come from the record that DataHandler
 * holds in memory. Purchases and video rewards change that record first, then save it and refresh
 * the display.
 */
#include "game/menus/SelectionScreen.h"

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "game/services/SoundManager.h"
#include "game/state/Coins.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"

namespace sc {
namespace {

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}

// Fetches the record holder, logging what has to be given up when there is none; callers must stop
// on null.
DataHandler* Holder(const char* screen, const char* what) {
    DataHandler* h = DataHandler::Instance();
    if (!h) Log::Error(std::string(screen) + ": no saved game is loaded (no DataHandler); " + what);
    return h;
}

}  // namespace

void SelectionScreen::Start() {
    // The reload has to come before SetLock, which reads the owned flag and the coins from memory.
    startup::ReloadRecord(ScreenName());
    // Every visit opens on the first item.
    Number() = 1;
    SetLock();
    ShowCurrentModel();
}

// Quiet form of the check in SetLock: a missing holder, a number below 1 and a missing record
// entry each count as not owned.
bool SelectionScreen::CurrentOwned() {
    DataHandler* h = DataHandler::Instance();
    if (!h) return false;
    const int n = Number();
    bool* flag = n >= 1 ? OwnedFlag(h->Data, static_cast<std::size_t>(n - 1)) : nullptr;
    return flag && *flag;
}

void SelectionScreen::SetLock() {
    DataHandler* h = Holder(ScreenName(), "nothing to show as owned");
    if (!h) return;
    const int n = Number();
    // The test on n protects the cast: a number of 0 would give -1, which as std::size_t is a huge
    // index.
    bool* flag = n >= 1 ? OwnedFlag(h->Data, static_cast<std::size_t>(n - 1)) : nullptr;
    if (!flag) Log::Error(std::string(ScreenName()) + ": the saved game has no entry for item " + std::to_string(n));
    // An item without a record entry takes the locked branch, so it shows the buy button, but
    // BuyButton refuses it.
    if (flag && *flag) {
        Show(buyButton, false);
        Show(btnSelect, true);
        if (Image* p = price.Get()) p->SetEnabled(false);
    } else {
        if (Image* p = price.Get()) {
            // Without a sprite for this item the image keeps the one it had.
            if (n >= 1 && static_cast<std::size_t>(n) <= pricesSprite.size())
                p->sprite = pricesSprite[static_cast<std::size_t>(n - 1)];
            p->SetEnabled(true);
        }
        Show(buyButton, true);
        Show(btnSelect, false);
    }
    if (Text* t = totalEarning.Get()) t->text = std::to_string(h->Data.coins);
}

void SelectionScreen::ShowOnly() {
    std::vector<Ref<GameObject>>& models = Models();
    // Panels and models are bounds-checked separately, because the two lists may differ in length;
    // an item past the end of specs simply has no panel.
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i < specs.size()) Show(specs[i], false);
        Show(models[i], false);
    }
    const int n = Number();
    // A number below 1 leaves the models hidden.
    if (n < 1) return;
    const auto at = static_cast<std::size_t>(n - 1);
    if (at < specs.size()) Show(specs[at], true);
    if (at < models.size()) Show(models[at], true);
}

void SelectionScreen::Step(int delta) {
    if (NoticeOnStep()) Notice("common", &AdShow::AdCom);
    Click();
    const auto count = static_cast<std::int32_t>(Models().size());
    if (count == 0) {
        Log::Error(std::string(ScreenName()) + ": there are no items to turn through");
        return;
    }
    // Wrap round at both ends; a position the content left outside the carousel comes back in.
    if (delta < 0)
        activeObjectIdx = activeObjectIdx <= 0 || activeObjectIdx > count ? count - 1 : activeObjectIdx - 1;
    else
        activeObjectIdx = activeObjectIdx < 0 || activeObjectIdx + 1 >= count ? 0 : activeObjectIdx + 1;
    // With three items, right from position 2 gives 0 and left from 0 gives 2, so the number
    // becomes 1 or 3. A stray position of 7 goes to 2 on left and to 0 on right. The number must
    // be set before SetLock, which reads it.
    Number() = activeObjectIdx + 1;
    SetLock();
    ShowCurrentModel();
}

void SelectionScreen::LeftFun() { Step(-1); }
void SelectionScreen::RightFun() { Step(+1); }

void SelectionScreen::BuyButton() {
    Notice("common", &AdShow::AdCom);
    Click();
    DataHandler* h = Holder(ScreenName(), "nothing can be bought");
    if (!h) return;
    // The reload comes before the flag pointer is taken, since it may replace the storage the
    // pointer would refer to.
    h->ReloadData();
    GameData& data = h->Data;
    const int n = Number();
    const std::string item = std::string(ScreenName()) + ": item " + std::to_string(n);
    bool* flag = n >= 1 ? OwnedFlag(data, static_cast<std::size_t>(n - 1)) : nullptr;
    // Prices and record entries are separate lists, and both must cover the item. A number below 1
    // gives a null flag and is refused here too, before prices is indexed.
    if (!flag || n > static_cast<int>(prices.size())) {
        Log::Error(item + (flag ? " has no price" : " has no entry in the saved game") + "; it cannot be bought");
        return;
    }
    if (*flag) {
        // Already owned (a stale press): never charge twice.
        Log::Warning(item + " is owned already; nothing is charged");
        SetLock();
        return;
    }
    const std::int32_t cost = prices[static_cast<std::size_t>(n - 1)];
    // A balance equal to the price is enough: 500 coins buy an item costing 500 and leave 0.
    if (data.coins < cost) {
        Show(lessCoins, true);
        Log::Info("yOU DON HAVE ENOUGH  CASH");
        return;
    }
    Show(buyButton, false);
    // SaveDate takes the whole record, so coins and flag change in memory first. With 3000 coins
    // and a price of 2500, the record to save holds 500; a failed save adds the 2500 back.
    data.coins -= cost;
    *flag = true;
    if (!SaveLoadManager::SaveDate(data)) {
        // Not written: the purchase did not happen, so the coins and the lock stay as they were
        // (also in the record the game holds while the file cannot be written).
        Log::Error(item + " was not bought: the saved game could not be written");
        data.coins += cost;
        *flag = false;
        SaveLoadManager::SaveDate(data);
        h->ReloadData();
        // Looks the flag up afresh after the reload and brings back the buy button hidden above.
        SetLock();
        return;
    }
    Show(itemPurechesed, true);
    SetLock();
}

void SelectionScreen::btnBuyCoins() {
    Click();
    // The handler keeps a Ref instead of a bare this, because the answer may come after the screen
    // is gone.
    Ref<SelectionScreen> self(this);
    try {
        ClientIdeSystem::Control(
            ClientIde::Video, kVideoParameter, true,
            ClientIdeSystem::ResultHandler([self](bool watched) { PayRewardVideo(self, watched); }));
    } catch (const std::exception& e) {
        Log::Error(std::string(ScreenName()) + ": the host did not take the reward video request: " + e.what());
    }
}

void SelectionScreen::PayRewardVideo(const Ref<SelectionScreen>& screen, bool watched) {
    if (!watched) {
        startup::SendNotice("alert", [] {
            AdShow::AdAlert("观看完整视频才能获得奖励!", "To receive rewards, watch the complete video!");
        });
        return;
    }
    // A null screen is allowed: it only costs the screen's name in the log and the text update,
    // not the payment.
    SelectionScreen* s = screen.Get();
    DataHandler* h = Holder(s ? s->ScreenName() : "SelectionScreen", "the video's coins cannot be paid");
    if (!h) return;
    // A balance of 100 becomes 2600; near the top of the range it stops at the limit instead of
    // wrapping round.
    h->Data.coins = AddCoinsSaturated(h->Data.coins, kVideoCoins);
    SaveLoadManager::SaveDate(h->Data);
    if (s)
        if (Text* t = s->totalEarning.Get()) t->text = std::to_string(h->Data.coins);
    // The amount is written out in both texts, so a change of kVideoCoins must be made here as
    // well.
    startup::SendNotice("alert", [] {
        AdShow::AdAlert("恭喜成功获得2500金币奖励!",
                        "Congratulations on successfully obtaining the 2500 gold coin reward!");
    });
}

void SelectionScreen::OnRewardVideo(bool watched) { PayRewardVideo(Ref<SelectionScreen>(this), watched); }

// Closes both message boxes, so the same operation serves after a purchase and after a refusal for
// lack of coins.
void SelectionScreen::hideItemPurchesed() {
    Notice("level-choose", &AdShow::AdLevelChoose);
    Click();
    Show(itemPurechesed, false);
    Show(lessCoins, false);
}

void SelectionScreen::BackButton() {
    Notice("level-choose", &AdShow::AdLevelChoose);
    Click();
    Engine::Current().LoadScene(BackScene());
}

bool SelectionScreen::MaySelect() {
    if (CurrentOwned()) return true;
    Log::Warning(std::string(ScreenName()) + ": item " + std::to_string(Number()) +
                 " is not owned and cannot be chosen");
    return false;
}

void SelectionScreen::Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

void SelectionScreen::Notice(const char* what, void (*send)()) { startup::SendNotice(what, send); }

}  // namespace sc
