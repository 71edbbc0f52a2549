/*
 * Registers Autopilot under its own name, so the type registry knows it.
 */
#include "game/autopilot/AutopilotTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/autopilot/Autopilot.h"

namespace sc {

void RegisterAutopilotTypes() { TypeRegistry::Instance().Register<Autopilot>("Autopilot"); }

}  // namespace sc
