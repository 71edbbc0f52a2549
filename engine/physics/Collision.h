#pragma once
// What OnCollisionEnter receives.

#include "engine/core/Math.h"

namespace sc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing towards the receiver
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if any
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;
    Vector3 relativeVelocity;
    ContactPoint contact;
};

}  // namespace sc
