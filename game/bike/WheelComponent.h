#pragma once
// One wheel of the bike as the controller tracks it; made at set-up.

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

class WheelComponent {
public:
    Ref<Transform> wheel;
    Ref<Transform> axle;
    Ref<WheelCollider> collider;
    Vector3 startPos;
    float rotation = 0.0f;
    float maxSteer = 0.0f;
    bool drive = false;
    float pos_y = 0.0f;

    template <class V> void Reflect(V& v) {
        v.Field("wheel", wheel);
        v.Field("axle", axle);
        v.Field("collider", collider);
        v.Field("startPos", startPos);
        v.Field("rotation", rotation);
        v.Field("maxSteer", maxSteer);
        v.Field("drive", drive);
        v.Field("pos_y", pos_y);
    }
};

}  // namespace sc
