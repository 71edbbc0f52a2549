#pragma once
// TouchControls: the on-screen controls for fingers, the key hints for keyboards. On a phone, or
// once the screen has been touched (Input::TouchSeen), the `touchOnly` objects show and the
// `keyboardOnly` ones (the key hints) hide; on a desktop played with the keyboard it is the other
// way round, so the touch buttons do not cover the view. Buttons that have no key stay as they are.
// A key hint that is DevOnly shows only in a developer run.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class TouchControls : public Component {
public:
    std::vector<Ref<GameObject>> touchOnly;
    std::vector<Ref<GameObject>> keyboardOnly;

    template <class V>
    void Reflect(V& v) {
        v.Field("touchOnly", touchOnly);
        v.Field("keyboardOnly", keyboardOnly);
    }

    void Start() override;
    void Update() override;

    // A phone, or a screen touched in this run.
    static bool TouchMode();

private:
    void Apply(bool touch);
    int applied_ = -1;  // -1 before the first Apply, else the last mode
};

}  // namespace sc
