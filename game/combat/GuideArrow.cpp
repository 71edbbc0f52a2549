#include "game/combat/GuideArrow.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/fx/Camera.h"
#include "kits/shooter/FighterHealth.h"

namespace sc {

float GuideArrow::Bearing(Vector3 eye, Vector3 forward, Vector3 target) {
    const float fx = forward.x, fz = forward.z;
    const float tx = target.x - eye.x, tz = target.z - eye.z;
    // The angle from the view's heading to the target's, positive to the right.
    return std::atan2(fz * tx - fx * tz, fx * tx + fz * tz) * 57.29578f;
}

void GuideArrow::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 eye = cam->transform()->position();
    const FighterHealth* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (FighterHealth* f : FindObjectsOfType<FighterHealth>()) {
        if (f->dead || !f->gameObject()->activeInHierarchy()) continue;
        const float d = Vector3::Distance(f->transform()->position(), eye);
        if (d < best) {
            best = d;
            nearest = f;
        }
    }
    if (!nearest) return;
    // A roll on the screen is counter-clockwise: a target to the right turns the arrow clockwise.
    const float bearing = Bearing(eye, cam->transform()->forward(), nearest->transform()->position());
    transform()->SetLocalRotation(Quaternion::Euler(0, 0, -bearing));
}

}  // namespace sc
