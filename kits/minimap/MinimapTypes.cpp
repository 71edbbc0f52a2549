#include "kits/minimap/MinimapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/minimap/MiniMap.h"

namespace sc {

void RegisterMinimapTypes() { TypeRegistry::Instance().Register<MiniMap>("MiniMap"); }

}  // namespace sc
