#pragma once

namespace sc {
// Registers the screen fade with the type registry.
void RegisterFadeTypes();
}  // namespace sc
