// ArrowLookScript: keeps the guide arrow turned the way the main camera looks.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class ArrowLookScript : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    void Update() override;
};

}  // namespace sc
