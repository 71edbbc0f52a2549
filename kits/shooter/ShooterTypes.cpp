#include "kits/shooter/ShooterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/shooter/FirstPersonController.h"

namespace sc {

void RegisterShooterTypes() { TypeRegistry::Instance().Register<FirstPersonController>("FirstPersonController"); }

}  // namespace sc
