/*
 * Shows the coin balance and raises it for a watched reward video. btnBuyCoins4 sends the request,
 * and the answer reaches PayRewardVideo, which changes the record in memory, saves it, refreshes
 * the text and sends an alert. The balance lives in DataHandler and not in the component, so the
 * payment does not depend on the store still existing.
 */
#include "game/menus/StoreHandler.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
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

constexpr const char* kWho = "StoreHandler";

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

}  // namespace

void StoreHandler::Start() {
    startup::ReloadRecord(kWho);
    ShowCoins();
}

void StoreHandler::ShowCoins() {
    DataHandler* d = DataHandler::Instance();
    if (!d) return;  // ReloadRecord has said so
    if (Text* t = totalEarning.Get()) t->text = std::to_string(d->Data.coins);
}

void StoreHandler::btnBuyCoins4() {
    Click();
    // The Ref is resolved when the answer arrives, not when the request is sent, so PayRewardVideo
    // gets null for a store that has gone.
    Ref<StoreHandler> self(this);
    try {
        ClientIdeSystem::Control(
            ClientIde::Video, kVideoParameter, true,
            ClientIdeSystem::ResultHandler([self](bool watched) { PayRewardVideo(self.Get(), watched); }));
    } catch (const std::exception& e) {
        Log::Error(std::string(kWho) + ": the host did not take the reward video request: " + e.what());
    }
}

// Takes the same payment path as the request's handler, with this store known to exist.
void StoreHandler::OnRewardVideo(bool watched) { PayRewardVideo(this, watched); }

std::int32_t StoreHandler::AddCoins(std::int32_t coins, std::int32_t reward) {
    return AddCoinsSaturated(coins, reward);
}

void StoreHandler::PayRewardVideo(StoreHandler* store, bool watched) {
    if (!watched) {
        startup::SendNotice("alert", [] { AdShow::AdAlert(kNotWatchedCh, kNotWatchedEn); });
        return;
    }
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        Log::Error(std::string(kWho) + ": no saved game is loaded; the video's coins cannot be paid");
        return;
    }
    // The record in memory is the one the store read when it opened: it is not read again here.
    d->Data.coins = AddCoins(d->Data.coins, kVideoCoins);
    SaveLoadManager::SaveDate(d->Data);
    if (store) store->ShowCoins();
    // The paid texts spell out 2500, so they must change together with kVideoCoins.
    startup::SendNotice("alert", [] { AdShow::AdAlert(kPaidCh, kPaidEn); });
}

void StoreHandler::btnBack() {
    startup::SendNotice("home", [] { AdShow::AdHome(); });
    Click();
    Engine::Current().LoadScene(kBackScene);
}

}  // namespace sc
