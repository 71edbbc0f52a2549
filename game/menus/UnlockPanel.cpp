/*
 * Shows and hides the panel and turns a completed reward video into an open second chapter.
 * btnUnlockChapters sends the request; the answer goes to OnVideoResult while the panel exists,
 * and otherwise the handler unlocks and alerts by itself. Both routes end in UnlockSecondChapter,
 * which needs only the saved record.
 */
#include "game/menus/UnlockPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "game/services/SoundManager.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"

namespace sc {
namespace {

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

// The lambda keeps the pointers, not copies of the text; the callers pass string constants, which
// last as long as the program.
void Alert(const char* ch, const char* en) {
    startup::SendNotice("alert", [ch, en] { AdShow::AdAlert(ch, en); });
}

}  // namespace

void UnlockPanel::ShowPanel() {
    startup::SendNotice("common", [] { AdShow::AdCom(); });
    Click();
    gameObject()->SetActive(true);
}

void UnlockPanel::HidePanel() {
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
    Click();
    gameObject()->SetActive(false);
}

void UnlockPanel::btnUnlockChapters() {
    Click();
    // The answer may come after this screen is gone (the player went back meanwhile); the handler
    // must not reach a destroyed panel then.
    Ref<UnlockPanel> self(this);
    // Sent through SendNotice so that a host refusing the request is logged and the panel simply
    // stays as it is.
    startup::SendNotice("reward-video", [self] {
        ClientIdeSystem::Control(ClientIde::Video, kVideoParameter, true, [self](bool watched) {
            if (UnlockPanel* p = self.Get()) {
                p->OnVideoResult(watched);
            } else if (watched && UnlockSecondChapter()) {
                Alert(kUnlockedCh, kUnlockedEn);
            } else if (!watched) {
                Alert(kNotWatchedCh, kNotWatchedEn);
            }
        });
    });
}

void UnlockPanel::OnVideoResult(bool watched) {
    if (!watched) {
        Alert(kNotWatchedCh, kNotWatchedEn);
        return;
    }
    // Without a chapter entry to open, the offer stays up rather than claiming a success.
    if (!UnlockSecondChapter()) return;
    // HidePanel also sends its own notice and plays the click, just as for a button press; the
    // success alert follows.
    HidePanel();
    Alert(kUnlockedCh, kUnlockedEn);
}

bool UnlockPanel::UnlockSecondChapter() {
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        Log::Error("UnlockPanel: no DataHandler is loaded, so the second chapter cannot be opened");
        return false;
    }
    // Index 1 is the second chapter, so the list needs at least two entries.
    if (d->Data.chapters.size() < 2) {
        Log::Error("UnlockPanel: the saved game has no entry for the second chapter (" +
                   std::to_string(d->Data.chapters.size()) + " chapter entries); it cannot be opened");
        return false;
    }
    d->Data.chapters[1].isUnlock = true;
    SaveLoadManager::SaveDate(d->Data);
    return true;
}

}  // namespace sc
