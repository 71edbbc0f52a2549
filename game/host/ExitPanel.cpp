/*
 * Opens, closes and confirms the exit panel, playing the click sound and making the matching
 * AdShow call each time.
 */
#include "game/host/ExitPanel.h"

#include "engine/core/GameObject.h"
#include "game/services/AdShow.h"
#include "game/services/SoundManager.h"

namespace sc {
namespace {
void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}
}  // namespace

void ExitPanel::ShowPanel() {
    Click();
    // The callback holds a Ref, so a panel destroyed before it runs is skipped.
    Ref<ExitPanel> self(this);
    AdShow::AdQuitFrom([self] {
        AdShow::AdCom();
        if (ExitPanel* p = self.Get()) p->gameObject()->SetActive(true);
    });
}

void ExitPanel::HidePanel() {
    AdShow::AdHome();
    Click();
    gameObject()->SetActive(false);
}

void ExitPanel::ExitGame() {
    Click();
    AdShow::AdQuit();
}

}  // namespace sc
