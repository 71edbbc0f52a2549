/*
 * Groups six audio source references and reflects each under its member's name, so that
 * BikeControl carries them as one nested field; nothing is played from here.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace sc {

class BikeSounds {
public:
    Ref<AudioSource> IdleEngine;
    Ref<AudioSource> LowEngine;
    Ref<AudioSource> HighEngine;
    Ref<AudioSource> lowCrash;
    Ref<AudioSource> nitro;
    Ref<AudioSource> switchGear;

    template <class V> void Reflect(V& v) {
        v.Field("IdleEngine", IdleEngine);
        v.Field("LowEngine", LowEngine);
        v.Field("HighEngine", HighEngine);
        v.Field("lowCrash", lowCrash);
        v.Field("nitro", nitro);
        v.Field("switchGear", switchGear);
    }
};

}  // namespace sc
