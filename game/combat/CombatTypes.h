#pragma once

namespace sc {
// Registers getting on and off the bike with the type registry.
void RegisterCombatTypes();
}  // namespace sc
