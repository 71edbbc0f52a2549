/*
 * A collider that adds only a radius: it reflects that with the inherited fields and supplies the
 * shape its base asks for.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace sc {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("grip", grip);
        v.Field("center", center);
        v.Field("radius", radius);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace sc
