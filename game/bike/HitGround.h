#pragma once
// One surface the tyres know: its scene tag, whether it throws dust, its sounds and particle colour.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace sc {

class HitGround {
public:
    std::string tag = "street";
    bool grounded = false;
    std::shared_ptr<AudioClip> brakeSound;
    std::shared_ptr<AudioClip> groundSound;
    Color brakeColor{0, 0, 0, 0};

    template <class V> void Reflect(V& v) {
        v.Field("tag", tag);
        v.Field("grounded", grounded);
        v.Field("brakeSound", brakeSound);
        v.Field("groundSound", groundSound);
        v.Field("brakeColor", brakeColor);
    }
};

}  // namespace sc
