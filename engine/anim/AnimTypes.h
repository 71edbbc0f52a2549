#pragma once

namespace sc {
// Registers the animation controller with the type registry.
void RegisterAnimTypes();
}  // namespace sc
