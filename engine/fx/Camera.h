// A viewpoint. The front end draws through the enabled camera with the highest
// depth (ties: the one tagged "MainCamera").
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.45f, 0.62f, 0.82f, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("depth", depth);
        v.Field("backgroundColor", backgroundColor);
    }

    static Camera* main();
};

}  // namespace sc
