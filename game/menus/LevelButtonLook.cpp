/*
 * Matches the two looks to the button's interactable flag, calling SetActive only on a look whose
 * state differs.
 */
#include "game/menus/LevelButtonLook.h"

#include "engine/core/GameObject.h"

namespace sc {

void LevelButtonLook::Apply() {
    Button* b = button.Get();
    if (!b) return;
    const bool open = b->interactable;
    if (GameObject* g = openLook.Get(); g && g->activeSelf() != open) g->SetActive(open);
    if (GameObject* g = lockedLook.Get(); g && g->activeSelf() == open) g->SetActive(!open);
}

}  // namespace sc
