#pragma once

namespace sc {
// Registers lights, cameras, meshes and particles with the type registry.
void RegisterFxTypes();
}  // namespace sc
