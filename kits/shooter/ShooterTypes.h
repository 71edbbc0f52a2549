#pragma once

namespace sc {
// Registers the shooter kit's components with the type registry.
void RegisterShooterTypes();
}  // namespace sc
