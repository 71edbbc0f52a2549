/*
 * A capsule lying along one local axis, described by a few reflected fields.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace sc {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    // MakeShape clamps this, so 5 acts as z and -1 as x.
    int direction = 1;    // 0 = x, 1 = y, 2 = z

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("grip", grip);
        v.Field("center", center);
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("direction", direction);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace sc
