/*
 * Groups an optional template object for surface effects with two particle systems, and reflects
 * all three so that BikeControl can carry them as one field.
 */
#pragma once

#include "engine/core/Reflect.h"
#include "engine/fx/ParticleSystem.h"

namespace sc {

class BikeParticles {
public:
    Ref<GameObject> brakeParticleTemplate;  // absent: no surface effects
    Ref<ParticleSystem> shiftParticle1;
    Ref<ParticleSystem> shiftParticle2;

    template <class V> void Reflect(V& v) {
        v.Field("brakeParticleTemplate", brakeParticleTemplate);
        v.Field("shiftParticle1", shiftParticle1);
        v.Field("shiftParticle2", shiftParticle2);
    }
};

}  // namespace sc
