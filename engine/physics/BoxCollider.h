/*
 * An axis-aligned box in the object's own frame, described by a few reflected fields.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace sc {

class BoxCollider : public Collider {
public:
    // Full edge lengths; MakeShape halves them, so 1 becomes 0.5.
    Vector3 size{1, 1, 1};

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("grip", grip);
        v.Field("center", center);
        v.Field("size", size);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace sc
