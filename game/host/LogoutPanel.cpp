/*
 * Shows, hides and confirms the log-out panel; it opens at once, without waiting for a callback as
 * the exit panel does, and confirming does not hide it.
 */
#include "game/host/LogoutPanel.h"

#include "engine/core/GameObject.h"
#include "game/services/AdShow.h"
#include "game/services/SoundManager.h"

namespace sc {
namespace {
void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}
}  // namespace

void LogoutPanel::ShowPanel() {
    AdShow::AdCom();
    Click();
    gameObject()->SetActive(true);
}

void LogoutPanel::HidePanel() {
    AdShow::AdHome();
    Click();
    gameObject()->SetActive(false);
}

void LogoutPanel::LogoutGame() {
    Click();
    AdShow::AdLogout();
}

}  // namespace sc
