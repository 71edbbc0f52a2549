#pragma once
// AdShowIcon: an ad-icon object shown only when the channel settings allow icons. The settings
// at its start count; a later channel message does not change an icon that has started.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class AdShowIcon : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Operation("ChengeShow", &AdShowIcon::ChengeShow);
    }

    void ChengeShow(bool show);
    void Start() override;
};

}  // namespace sc
