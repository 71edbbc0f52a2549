/*
 * Ties each physics component type to the name the type registry knows it by.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

void RegisterPhysicsTypes() {
    // The registry is a shared instance, so this has to run before a physics component is looked
    // up by name. A new component type needs its own line here.
    auto& r = TypeRegistry::Instance();
    r.Register<Rigidbody>("Rigidbody");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<WheelCollider>("WheelCollider");
    r.Register<CharacterJoint>("CharacterJoint");
}

}  // namespace sc
