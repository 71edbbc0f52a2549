// Root of an on-screen interface. Its children with RectTransforms are laid out on
// a 1280×720 reference screen that the front end scales to the window.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("sortingOrder", sortingOrder);
    }
};

// Fades and locks a whole branch of the interface.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
    }

    // Product of the alphas of every group from here up.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
};

}  // namespace sc
