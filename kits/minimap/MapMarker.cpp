/*
 * Finds the first marker still shown, up or down from an object, and retires markers.
 */
#include "kits/minimap/MapMarker.h"

#include "engine/core/Engine.h"

namespace sc {

void MapMarker::Remove() {
    // Clearing this first makes both lookups skip the marker in the same frame, before its
    // destruction is complete.
    shown = false;
    SetEnabled(false);
    Destroy(this);
}

MapMarker* MapMarker::OnOrAbove(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (MapMarker* m : t->gameObject()->GetComponents<MapMarker>())
            if (m->shown && !m->IsDestroying()) return m;
    return nullptr;
}

MapMarker* MapMarker::OnOrBelow(GameObject* from) {
    if (!from) return nullptr;
    for (MapMarker* m : from->GetComponentsInChildren<MapMarker>(true))
        if (m->shown && !m->IsDestroying()) return m;
    return nullptr;
}

}  // namespace sc
