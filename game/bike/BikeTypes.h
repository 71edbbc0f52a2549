#pragma once

namespace sc {
// Registers the bike's components (controller, skid marks, camera, bike switch, police lights,
// riding input switch) with the type registry.
void RegisterBikeTypes();
// Hooks the bike fills in for other libraries (what the tutorial reads of the riding controls).
void InstallBikeHooks();
}  // namespace sc
