#include "game/menus/LevelsHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"
#include "game/services/SoundManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"

namespace sc {
namespace {

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

// The chapter's entry of the record in memory; null (and an error) for a record that has none,
// which then counts as a chapter with nothing open.
const Chapters* Chapter(std::size_t index) {
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        Log::Error("LevelsHandler: no DataHandler is loaded, so no chapter or level can be opened");
        return nullptr;
    }
    if (index >= d->Data.chapters.size()) {
        Log::Error("LevelsHandler: the saved game has " + std::to_string(d->Data.chapters.size()) +
                   " chapter entries, none for chapter " + std::to_string(index + 1));
        return nullptr;
    }
    return &d->Data.chapters[index];
}

}  // namespace

void LevelsHandler::Start() {
    Time::SetTimeScale(1);
    startup::ReloadRecord("LevelsHandler");
}

void LevelsHandler::ModeSelection(bool issimplemode) {
    if (issimplemode) {
        GameManager::Instance()->isSimpleMode = true;
        LevelStatus();
        return;
    }
    const Chapters* second = Chapter(1);
    if (!second || !second->isUnlock) {
        if (UnlockPanel* p = unlockPanel.Get()) {
            p->ShowPanel();
        } else {
            Log::Error("LevelsHandler: the second chapter is closed and there is no unlock panel to offer");
        }
        return;
    }
    GameManager::Instance()->isSimpleMode = false;
    if (GameObject* g = ModeSelect.Get()) g->SetActive(false);
    LevelStatus();
}

void LevelsHandler::LevelStatus() {
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
    startup::ReloadRecord("LevelsHandler");
    const Chapters* chapter = Chapter(GameManager::Instance()->isSimpleMode ? 0 : 1);
    const long open = chapter ? chapter->unlockLevels : 0;
    for (std::size_t i = 0; i < LevelButtons.size(); ++i)
        if (Button* b = LevelButtons[i].Get()) b->interactable = static_cast<long>(i) < open || !Locked;
}

void LevelsHandler::PlayLevel(int level) {
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
    Click();
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel = level;
    gm->SessionStatus = 1;
    // A second tap while the bike screen is on its way only changes the level it will carry.
    if (async && !async->isDone && !async->failed) return;
    async = Engine::Current().LoadSceneAsync(kNextScene);
}

void LevelsHandler::BackLevelBtn() {
    Click();
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
}

void LevelsHandler::BackBtn() {
    Click();
    startup::SendNotice("home", [] { AdShow::AdHome(); });
    Engine::Current().LoadScene(kBackScene);
}

}  // namespace sc
