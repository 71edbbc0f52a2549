#pragma once
// LevelButtonLook: shows one of two faces on a level button, the open one while the button can be
// pressed and the shut one (a padlock) while it cannot, so a closed level reads as closed at a
// glance. It only follows the button; the level screen decides which levels are open.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace sc {

class LevelButtonLook : public Component {
public:
    Ref<Button> button;
    Ref<GameObject> openLook;
    Ref<GameObject> lockedLook;

    template <class V>
    void Reflect(V& v) {
        v.Field("button", button);
        v.Field("openLook", openLook);
        v.Field("lockedLook", lockedLook);
    }

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace sc
