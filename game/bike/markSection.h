#pragma once
// One slot of the skid-mark ring.

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/fx/Mesh.h"

namespace sc {

class markSection {
public:
    Vector3 pos;
    Vector3 normal;
    Vector4 tangent;
    Vector3 posl;  // left edge
    Vector3 posr;  // right edge
    float intensity = 0.0f;
    int lastIndex = 0;  // the section this one continues, −1 starts a strip (a fresh slot is all zeros)

    template <class V> void Reflect(V& v) {
        v.Field("pos", pos);
        v.Field("normal", normal);
        v.Field("posl", posl);
        v.Field("posr", posr);
        v.Field("intensity", intensity);
        v.Field("lastIndex", lastIndex);
    }
};

}  // namespace sc
