#pragma once

namespace sc {
// Registers BikeControl, Skidmarks and WheelSkidmarks with the type registry.
void RegisterBikeTypes();
}  // namespace sc
