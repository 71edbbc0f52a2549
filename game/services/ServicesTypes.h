#pragma once

namespace sc {
// Registers the sound and language components with the type registry.
void RegisterServicesTypes();
}  // namespace sc
