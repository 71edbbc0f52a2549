#pragma once
// TimedHide: hides its object `seconds` after it was last shown, so that a stage's banner across
// the middle of the view goes once it has been read instead of staying over the chase for the
// rest of the level. Shown again (hidden in between), it stays its full time again; 0 keeps it.

#include "engine/core/Reflect.h"

namespace sc {

class TimedHide : public Component {
public:
    float seconds = 6;

    template <class V>
    void Reflect(V& v) {
        v.Field("seconds", seconds);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sc
