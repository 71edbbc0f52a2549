/*
 * Walks from an object up through its parents, combining the enabled groups; a null object yields
 * 1 and true.
 */
#include "engine/ui/Canvas.h"

namespace sc {

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25; disabled ones are skipped.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace sc
