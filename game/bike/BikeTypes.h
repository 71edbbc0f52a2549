#pragma once

namespace sc {
// Registers the bike's components (controller, skid marks, camera, bike switch, police lights,
// riding input switch) with the type registry.
void RegisterBikeTypes();
}  // namespace sc
