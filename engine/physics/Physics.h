/*
 * Declares a class of static functions only: ray and line tests, the table of layer pairs that
 * ignore each other, gravity, and whether queries see triggers. Each query comes in two forms, one
 * that fills a RaycastHit and one that only answers yes or no.
 */
#pragma once
// Scene queries and world settings of the current engine's physics.

#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace sc {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    // Bit n stands for layer n. With layer 2 left out this is ~4, so a plain query sees the other
    // 31 layers.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = ~0;
    // A finite length is needed because PhysicsWorld::RayCast returns false for infinity, which is
    // the default maxDistance here.
    static constexpr float kMaxRayLength = 100000.0f;

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
};

}  // namespace sc
