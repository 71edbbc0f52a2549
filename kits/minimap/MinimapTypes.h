#pragma once

namespace sc {
// Registers the minimap with the type registry.
void RegisterMinimapTypes();
}  // namespace sc
