#pragma once

namespace sc {
// Registers getting on and off the bike with the type registry.
void RegisterCombatTypes();
// The combat rules in the shooter kit's hooks and the level's vehicle drive, in the running engine.
void InstallCombatHooks();
}  // namespace sc
