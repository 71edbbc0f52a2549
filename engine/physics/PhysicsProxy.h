#pragma once
// What the Bullet world knows about one of our colliders or bodies. Bullet objects and compound
// children carry a pointer to one of these as their user pointer.

#include <cstdint>

namespace sc {

struct PhysicsProxy {
    enum class Kind { Collider, Body, Other };
    Kind kind = Kind::Other;
    void* owner = nullptr;  // the Collider (or Rigidbody for a body's own object)
    const void* body = nullptr;  // the Rigidbody it moves with, nullptr for static geometry
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // moved by the solver (not kinematic, not static)
};

}  // namespace sc
