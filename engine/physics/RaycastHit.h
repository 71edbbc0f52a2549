/*
 * A plain cast result: point, normal and distance are held by value, while the collider is a raw
 * pointer that is null until a hit is filled in.
 */
#pragma once
// One hit of a ray or line cast.

#include <string>

#include "engine/core/Math.h"

namespace sc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
    std::string tag() const;
    std::string name() const;
};

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace sc
