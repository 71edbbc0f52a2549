/*
 * Copies the main camera's forward direction into this object's world rotation, keeping the last
 * rotation without a camera.
 */
#include "game/combat/ArrowLookScript.h"

#include "engine/fx/Camera.h"

namespace sc {

void ArrowLookScript::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 f = cam->transform()->forward();
    transform()->SetRotation(Quaternion::LookRotation(f));
}

}  // namespace sc
