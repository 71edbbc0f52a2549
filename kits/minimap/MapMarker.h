// MapMarker: an object's mark on the level map (a coloured dot). Remove takes it off the map at
// once, in the same frame, and for good.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class MapMarker : public Component {
public:
    Color color{1, 0, 0, 1};
    bool shown = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("color", color);
        v.Field("shown", shown);
        v.Operation("Remove", &MapMarker::Remove);
    }

    void Remove();
    // The marker on this object or the nearest of its ancestors, if any.
    static MapMarker* OnOrAbove(GameObject* from);
    // A marker on this object or one of its descendants, if any.
    static MapMarker* OnOrBelow(GameObject* from);
};

}  // namespace sc
