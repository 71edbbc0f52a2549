/*
 * Holds one bike's list of brake lamps and reflects it as a field.
 */
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/fx/Light.h"

namespace sc {

class BikeLights {
public:
    std::vector<Ref<Light>> brakeLights;

    template <class V> void Reflect(V& v) { v.Field("brakeLights", brakeLights); }
};

}  // namespace sc
