#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace sc {

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    const btVector3 half(std::max(0.5f * size.x * scale.x, 1e-3f), std::max(0.5f * size.y * scale.y, 1e-3f),
                         std::max(0.5f * size.z * scale.z, 1e-3f));
    auto s = std::make_unique<btBoxShape>(half);
    // Bullet shrinks boxes by the margin; keep corners where the content put them.
    s->setMargin(std::min(0.01f, std::min(half.x(), std::min(half.y(), half.z())) * 0.5f));
    return s;
}

}  // namespace sc
