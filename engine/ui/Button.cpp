/*
 * Gates clicks and presses on IsUsable and remembers an accepted press until its release.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace sc {

bool Button::IsUsable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Button::Click() {
    if (IsUsable()) onClick.Invoke();
}

void Button::PointerDown() {
    if (!IsUsable()) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::PointerUp() {
    // Tests pressed_, not IsUsable, so a button locked mid-press still releases.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

}  // namespace sc
