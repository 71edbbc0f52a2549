#pragma once
// Lets a desktop player ride with the keyboard and the on-screen controls alike: the bike reads
// the screen controls while one of them is held and the keyboard while a riding key is held.
// The last device used keeps the bike until the other one is touched.

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace sc {

class BikeCamera;

class RidingInputSwitch : public Component {
public:
    Ref<BikeCamera> bikeCamera;           // its bike is the one switched
    std::vector<Ref<Button>> ridingButtons;  // throttle, brake, steering, hand brake, boost

    template <class V> void Reflect(V& v) {
        v.Field("bikeCamera", bikeCamera);
        v.Field("ridingButtons", ridingButtons);
    }

    void Update() override;
};

}  // namespace sc
