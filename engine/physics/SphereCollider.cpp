/*
 * Builds a Bullet sphere sized by the largest scale axis: radius 0.5 at (1, 2, 3) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace sc {

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    const float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::max(radius * s, 1e-3f));
}

}  // namespace sc
