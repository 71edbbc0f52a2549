/*
 * Enters the map's viewpoint and its object marks in the type registry by their names.
 */
#include "kits/minimap/MinimapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/minimap/MapMarker.h"
#include "kits/minimap/MiniMap.h"

namespace sc {

void RegisterMinimapTypes() {
    TypeRegistry::Instance().Register<MiniMap>("MiniMap");
    TypeRegistry::Instance().Register<MapMarker>("MapMarker");
}

}  // namespace sc
