/*
 * Computes a rectangle from anchors, pivot and offsets, recursing through the parents for the
 * on-screen result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace sc {

Rect RectTransform::Resolve(const Rect& p) const {
    float x0 = p.x + p.width * anchorMin.x, x1 = p.x + p.width * anchorMax.x;
    float y0 = p.y + p.height * anchorMin.y, y1 = p.y + p.height * anchorMax.y;
    // sizeDelta adds to the anchor span: equal anchors with 100 give 100, while anchors 0 to 1 in
    // a 1280 parent with -20 give 1260.
    float w = (x1 - x0) + sizeDelta.x;
    float h = (y1 - y0) + sizeDelta.y;
    // The pivot sits at the anchor point (between the anchors) plus the offset.
    float ax = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    float ay = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return {ax - w * pivot.x, ay - h * pivot.y, w, h};
}

Rect RectTransform::WorldRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    if (!p || gameObject()->GetComponent<Canvas>()) return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    RectTransform* pr = p->gameObject()->GetComponent<RectTransform>();
    // A parent without a RectTransform counts as the full reference screen.
    Rect parent = pr ? pr->WorldRect() : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return Resolve(parent);
}

}  // namespace sc
