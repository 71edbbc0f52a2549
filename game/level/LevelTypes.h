#pragma once

namespace sc {
// Registers the level director, bike spawner, level scripts and tutorial with the type registry.
void RegisterLevelTypes();
}  // namespace sc
