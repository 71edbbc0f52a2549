#pragma once
// Hands the riding camera and the controls over to one bike of a list; the others stand still.

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class BikeSwitch : public Component {
public:
    std::vector<Ref<Transform>> Bikes;  // bike roots, each with its BikeControl
    Ref<Transform> MyCamera;            // carries the BikeCamera

    template <class V> void Reflect(V& v) {
        v.Field("Bikes", Bikes);
        v.Field("MyCamera", MyCamera);
        v.Operation("CurrentBikeActive", &BikeSwitch::CurrentBikeActive);
    }

    // `current` counts from 0; outside the list every bike's controls go off and the camera stays.
    void CurrentBikeActive(int current);
};

}  // namespace sc
