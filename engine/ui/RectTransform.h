// Where a UI element sits inside its parent's rectangle. Units are pixels of the
// 1280×720 reference canvas; y grows upwards, as anchors (0,0) = bottom left.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    template <class V>
    void Reflect(V& v) {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
    }

    // This element's rectangle given its parent's.
    Rect Resolve(const Rect& parent) const;
    // Walks up to the canvas; the canvas itself is the whole reference screen.
    Rect WorldRect() const;
};

}  // namespace sc
