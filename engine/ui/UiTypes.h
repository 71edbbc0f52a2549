#pragma once

namespace sc {
// Registers the interface components with the type registry.
void RegisterUiTypes();
}  // namespace sc
