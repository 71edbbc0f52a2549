#pragma once
// Lays out the interface from the 1280x720 reference resolution: the canvas scales with the
// window (matching width and height half and half), and each rectangle follows its anchors,
// pivot, anchored position and size, then its own rotation and scale about its pivot.
// Canvas units are y-up with the origin at the bottom-left; window pixels are y-down.

#include "frontend/UiPainter.h"

namespace sc {

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void Apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    static UiAffine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static UiAffine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static UiAffine Rotate(float degrees);  // counter-clockwise in y-up units
};

class CanvasLayout {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

    struct Placement {
        float anchorMinX = 0.5f, anchorMinY = 0.5f, anchorMaxX = 0.5f, anchorMaxY = 0.5f;
        float pivotX = 0.5f, pivotY = 0.5f;
        float posX = 0, posY = 0;        // anchored position
        float sizeX = 100, sizeY = 100;  // size delta
        float rotationZ = 0;             // degrees
        float scaleX = 1, scaleY = 1;
    };
    // A laid-out rectangle: its size in canvas units and the map from its local space
    // (pivot at 0,0, y up) to window pixels.
    struct Node {
        float width = 0, height = 0;
        float pivotX = 0.5f, pivotY = 0.5f;
        UiAffine toScreen;
        UiBox Box() const;  // the rectangle in window pixels
    };

    CanvasLayout(int pixelWidth, int pixelHeight, float matchWidthOrHeight = 0.5f);
    float Scale() const { return scale_; }  // window pixels per canvas unit
    Node Root() const;
    static Node Child(const Node& parent, const Placement& p);

private:
    int pw_, ph_;
    float scale_;
};

}  // namespace sc
