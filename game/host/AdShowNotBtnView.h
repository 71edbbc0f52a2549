#pragma once
// AdShowNotBtnView: a view without buttons that asks the host for the icon ad when it opens.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class AdShowNotBtnView : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    void Start() override;
};

}  // namespace sc
