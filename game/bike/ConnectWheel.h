#pragma once

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace sc {

// The visual wheels (they spin) and axle parts (they ride the suspension).
class ConnectWheel {
public:
    Ref<Transform> wheelFront;
    Ref<Transform> wheelBack;
    Ref<Transform> AxleFront;
    Ref<Transform> AxleBack;

    template <class V> void Reflect(V& v) {
        v.Field("wheelFront", wheelFront);
        v.Field("wheelBack", wheelBack);
        v.Field("AxleFront", AxleFront);
        v.Field("AxleBack", AxleBack);
    }
};

}  // namespace sc
