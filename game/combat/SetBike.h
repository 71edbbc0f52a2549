// SetBike: the handler of the on-screen exit button; gets the officer off the level's bike.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class SetBike : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Operation("Bikeexit", &SetBike::Bikeexit);
    }

    void Bikeexit();
};

}  // namespace sc
