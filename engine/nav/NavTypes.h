#pragma once

namespace sc {
// NavMeshSurface.
void RegisterNavTypes();
}  // namespace sc
