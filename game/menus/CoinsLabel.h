#pragma once
// CoinsLabel: shows the player's coin balance (the record held in memory) on a screen that has no
// handler of its own for it, so coins earned on the same screen show at once.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace sc {

class CoinsLabel : public Component {
public:
    Ref<Text> amount;

    template <class V>
    void Reflect(V& v) {
        v.Field("amount", amount);
    }

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace sc
