#include "game/menus/MainMenuHandler.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppInfo.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"
#include "game/services/SoundManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"

namespace sc {
namespace {

constexpr const char* kWho = "MainMenuHandler";

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

}  // namespace

void MainMenuHandler::Start() {
    GameManager* gm = GameManager::Instance();
    if (gm->isFirsttime) {
        gm->isFirsttime = false;
    } else if (SoundManager* s = SoundManager::Instance()) {
        s->MMBgSound();
    }
    if (AppInfo* app = startup::App(kWho)) app->SetTargetFrameRate(kFrameRate);
    // A level left from its pause panel or its outcome panel had frozen time and sound.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    // The menu opened without the start-up scene's services (a free ride from the test track in a
    // test) has no record to read: it shows no coins and says so once.
    if (DataHandler* d = DataHandler::Instance())
        d->ReloadData();
    else
        NoRecord();
}

void MainMenuHandler::NoRecord() {
    if (!reportedNoRecord_) Log::Warning(std::string(kWho) + ": no saved game is loaded; no coins to show");
    reportedNoRecord_ = true;
}

void MainMenuHandler::Update() {
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        NoRecord();
        return;
    }
    if (Text* t = txtCoins.Get()) t->text = std::to_string(d->Data.coins);
}

void MainMenuHandler::PlayBtn() {
    // Placement notices are fire-and-forget: a host that refuses one must not keep the player here.
    startup::SendNotice("level-choose", [] { AdShow::AdLevelChoose(); });
    Click();
    Engine::Current().LoadScene(kPlayScene);
}

void MainMenuHandler::btnShop() {
    startup::SendNotice("common", [] { AdShow::AdCom(); });
    Click();
    Engine::Current().LoadScene(kStoreScene);
}

}  // namespace sc
