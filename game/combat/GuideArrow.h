// GuideArrow: the guide arrow on the screen turns, about the screen's middle, toward the nearest
// gangster still standing: up is straight ahead of the camera, right is to its right. With nobody
// left it stays as it was.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class GuideArrow : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    void Update() override;
    // Degrees on the screen, clockwise from straight up, that `target` lies from a camera at
    // `eye` looking along `forward` (both flattened on the ground).
    static float Bearing(Vector3 eye, Vector3 forward, Vector3 target);
};

}  // namespace sc
