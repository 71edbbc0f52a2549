// PathMover: flies a carrier (the enemy helicopter's) along a route of points at a height, turning
// smoothly, and hovers where the officer sees it once he comes within `hoverDistance`: in front of
// him (along the way he is going) by `hoverAhead`, `hoverHeight` over the ground he is on, drifting
// slowly round that spot. The body is kinematic and moved by hand. Disabled, it stays where it is.
//
// Spinner turns an object about one of its own axes (rotor blades, a tail rotor).
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class PathMover : public Component {
public:
    std::vector<Ref<Transform>> points;  // the route, flown in order
    bool loop = true;
    float height = 0;  // added to each point's height
    float speed = 14;  // m/s along the route
    float acceleration = 6;
    float turnRate = 45;  // degrees per second
    float reachDistance = 10;
    float hoverDistance = 90;  // the officer closer than this: hover by him
    float hoverAhead = 28;
    float hoverHeight = 14;
    float hoverSpeed = 22;        // the most it flies to keep up with him
    Ref<Transform> threat;        // who it hovers by; empty: the game's officer
    std::int32_t next = 0;        // the point flown to
    bool hovering = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("points", points);
        v.Field("loop", loop);
        v.Field("height", height);
        v.Field("speed", speed);
        v.Field("acceleration", acceleration);
        v.Field("turnRate", turnRate);
        v.Field("reachDistance", reachDistance);
        v.Field("hoverDistance", hoverDistance);
        v.Field("hoverAhead", hoverAhead);
        v.Field("hoverHeight", hoverHeight);
        v.Field("hoverSpeed", hoverSpeed);
        v.Field("threat", threat);
        v.Field("next", next);
        v.Field("hovering", hovering);
    }

    void FixedUpdate() override;
    Vector3 velocity() const { return velocity_; }
    // Where it is heading now (the route's point or the hover spot).
    Vector3 aim() const { return aim_; }

private:
    Vector3 velocity_;
    Vector3 aim_;
    Vector3 lastThreat_;
    Vector3 threatHeading_{0, 0, 1};
    bool seenThreat_ = false;
    float orbit_ = 0;
};

class Spinner : public Component {
public:
    Vector3 axis{0, 1, 0};  // own axis
    float degreesPerSecond = 1440;

    template <class V>
    void Reflect(V& v) {
        v.Field("axis", axis);
        v.Field("degreesPerSecond", degreesPerSecond);
    }
    void Update() override;
};

}  // namespace sc
