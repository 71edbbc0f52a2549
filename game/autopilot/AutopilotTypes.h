#pragma once

namespace sc {
// Registers the autopilot with the type registry.
void RegisterAutopilotTypes();
}  // namespace sc
