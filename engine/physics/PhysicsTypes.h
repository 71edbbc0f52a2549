#pragma once

namespace sc {
// Registers Rigidbody, the colliders and WheelCollider with the type registry.
void RegisterPhysicsTypes();
}  // namespace sc
