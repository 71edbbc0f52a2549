/*
 * Enters the navigation component in the type registry under its class name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshSurface.h"

namespace sc {

void RegisterNavTypes() { TypeRegistry::Instance().Register<NavMeshSurface>("NavMeshSurface"); }

}  // namespace sc
