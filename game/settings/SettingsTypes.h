#pragma once
namespace sc {
// The settings panel's component type, so scene files may name it.
void RegisterSettingsTypes();
}  // namespace sc
