#pragma once
// DevOnly: an object for the developers (the test track button, the key hints): hidden in a
// player's run, shown in a developer run (`play --dev`).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace sc {

class DevOnly : public Component {
public:
    template <class V>
    void Reflect(V&) {}

    void Start() override;

    // True when this run shows developer objects.
    static bool DeveloperRun();
    // False for an object with a DevOnly in a player's run: whoever shows it asks first.
    static bool MayShow(const GameObject& g);
};

}  // namespace sc
