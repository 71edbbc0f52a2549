#include "kits/minimap/MiniMap.h"

namespace sc {

void MiniMap::SetTarget(GameObject* followed) {
    target = followed ? followed->transform() : nullptr;
    LateUpdate();  // the map shows the new target from this frame on
}

void MiniMap::LateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    const float yaw = rotateWithTarget ? t->eulerAngles().y : 0.0f;
    transform()->SetPositionAndRotation(t->position() + Vector3::up() * height, Quaternion::Euler({90, yaw, 0}));
}

}  // namespace sc
