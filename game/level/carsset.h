#pragma once
// carsset: one stage of a scripted level: the gangster vehicle and the kills that clear it.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sc {

struct carsset {
    Ref<GameObject> car;
    std::int32_t carobjectives = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("car", car);
        v.Field("carobjectives", carobjectives);
    }
};

}  // namespace sc
