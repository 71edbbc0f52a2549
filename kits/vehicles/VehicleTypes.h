#pragma once

namespace sc {
// Registers the vehicle kit's components with the type registry.
void RegisterVehicleTypes();
}  // namespace sc
