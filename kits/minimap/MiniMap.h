// MiniMap: the level map's viewpoint. It hangs `height` metres above the object it follows,
// looking straight down and turned with it, so whatever draws the map (a second view, a HUD
// picture) reads one pose. The game switches the followed object between the bike and the
// officer's body.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class MiniMap : public Component {
public:
    Ref<Transform> target;  // the followed object
    float height = 60;      // metres above it
    bool rotateWithTarget = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
        v.Field("height", height);
        v.Field("rotateWithTarget", rotateWithTarget);
        v.Operation("SetTarget", &MiniMap::SetTarget);
    }

    // The object to follow; null stops following (the map stays where it is).
    void SetTarget(GameObject* followed);
    void LateUpdate() override;
};

}  // namespace sc
