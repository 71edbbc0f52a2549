/*
 * Enters Animator in the type registry under the name "Animator".
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace sc {

void RegisterAnimTypes() { TypeRegistry::Instance().Register<Animator>("Animator"); }

}  // namespace sc
