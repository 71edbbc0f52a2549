#pragma once
// FallGuard: nothing the player rides or walks falls for ever. It sits on the level director's
// object and watches the level's bike and the officer's on-foot body. Each physics step it notes
// the ground under each of them (the collider a short ray down meets) and where it stood on it.
// A body that drops below `floorHeight` has left the world: it is put back upright, facing the
// way it went, on the nearest point of the ground it last stood on (the top of a box collider;
// for other shapes, the point where it last stood), its motion stopped, and a warning is logged.
// A body that never stood anywhere goes back to the level's spawn point.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

namespace sc {

class FallGuard : public Component {
public:
    float floorHeight = -50;  // metres: a body below this has left the world
    float groundProbe = 3;    // metres below a body's origin that still count as standing
    float edgeMargin = 2;     // metres kept from the edge of the ground a body is put back on
    std::int32_t putBacks = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("floorHeight", floorHeight);
        v.Field("groundProbe", groundProbe);
        v.Field("edgeMargin", edgeMargin);
        v.Field("putBacks", putBacks);
    }

    void FixedUpdate() override;

private:
    struct Watch {
        Ref<Collider> ground;   // what the body last stood on
        Vector3 stood;          // where its origin was then
        float height = 0;       // its origin's height above the ground then
        bool known = false;
    };
    void Guard(GameObject* body, Watch& w, const char* who);
    bool PlaceOnGround(const Watch& w, Vector3 from, Vector3& at) const;
    Watch bike_, officer_;
};

}  // namespace sc
