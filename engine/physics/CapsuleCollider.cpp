/*
 * Turns the capsule's fields and the object's scale into the Bullet capsule for the chosen axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace sc {

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(radius * across, 1e-3f);
    // Bullet wants the length without caps: height 2 and radius 0.5 give 1. A short capsule
    // becomes a sphere.
    const float cylinder = std::max(height * along - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace sc
