#pragma once
// SplashHandler: marks the splash picture of the start-up screen; it has nothing to do itself.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class SplashHandler : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    void Start() override {}
};

}  // namespace sc
