#pragma once

namespace sc {
// Registers the host receiver and the host panels with the type registry.
void RegisterHostTypes();
}  // namespace sc
