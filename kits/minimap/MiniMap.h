// MiniMap: the level map's viewpoint. It hangs `height` metres above the object it follows,
// looking straight down and turned with it, so whatever draws the map (a second view, a HUD
// picture) reads one pose. The game switches the followed object between the bike and the
// officer's body. A street plan (`picture`, a content-relative PNG, north up, covering
// `pictureSize` metres from the corner `pictureMin` on x and z) is drawn under the markers.
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace sc {

class MiniMap : public Component {
public:
    Ref<Transform> target;  // the followed object
    float height = 60;      // metres above it
    bool rotateWithTarget = true;
    std::string picture;
    Vector2 pictureMin{-400, -400};   // world x and z of the plan's south-west corner
    Vector2 pictureSize{800, 800};    // metres it covers along x and z

    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
        v.Field("height", height);
        v.Field("rotateWithTarget", rotateWithTarget);
        v.Field("picture", picture);
        v.Field("pictureMin", pictureMin);
        v.Field("pictureSize", pictureSize);
        v.Operation("SetTarget", &MiniMap::SetTarget);
    }

    // The object to follow; null stops following (the map stays where it is).
    void SetTarget(GameObject* followed);
    void LateUpdate() override;
};

}  // namespace sc
