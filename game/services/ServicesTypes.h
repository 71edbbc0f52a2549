#pragma once

namespace sc {
// Registers the sound and language components with the type registry.
void RegisterServicesTypes();
// The save manager tells the player of save problems on the alert panel, in the running engine.
void InstallServicesHooks();
}  // namespace sc
