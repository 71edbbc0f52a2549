#pragma once

namespace sc {
// Registers the saved-game components with the type registry.
void RegisterStateTypes();
}  // namespace sc
