// AIDriver: drives a VehicleController along a route of waypoints (in order, the last one
// reached ends the route unless `loop`). It steers towards the next waypoint, slows for sharp
// turns and counts a waypoint reached within `reachDistance`.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class AIDriver : public Component {
public:
    std::vector<Ref<Transform>> waypoints;
    float reachDistance = 4;
    float cruise = 1;  // throttle on a straight
    bool loop = false;
    std::int32_t next = 0;  // waypoint aimed at
    bool arrived = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("waypoints", waypoints);
        v.Field("reachDistance", reachDistance);
        v.Field("cruise", cruise);
        v.Field("loop", loop);
        v.Field("next", next);
        v.Field("arrived", arrived);
    }

    void OnDisable() override;
    void FixedUpdate() override;
};

}  // namespace sc
