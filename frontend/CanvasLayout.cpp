#include "frontend/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace sc {

UiAffine UiAffine::Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

CanvasLayout::CanvasLayout(int pw, int ph, float match) : pw_(std::max(pw, 1)), ph_(std::max(ph, 1)) {
    // Geometric blend of the two ratios, so halving the width and doubling the height cancel out.
    float m = std::clamp(match, 0.0f, 1.0f);
    float lw = std::log2(static_cast<float>(pw_) / kReferenceWidth),
          lh = std::log2(static_cast<float>(ph_) / kReferenceHeight);
    scale_ = std::exp2(lw + (lh - lw) * m);
}

CanvasLayout::Node CanvasLayout::Root() const {
    Node n;
    n.width = static_cast<float>(pw_) / scale_;
    n.height = static_cast<float>(ph_) / scale_;
    // Canvas units (y up, origin bottom-left) to pixels (y down), with the root's pivot at its centre.
    UiAffine flip{scale_, 0, 0, -scale_, 0, static_cast<float>(ph_)};
    n.toScreen = flip * UiAffine::Translate(n.width * 0.5f, n.height * 0.5f);
    return n;
}

CanvasLayout::Node CanvasLayout::Child(const Node& parent, const Placement& p) {
    float pminX = -parent.pivotX * parent.width, pminY = -parent.pivotY * parent.height;
    Node n;
    n.width = parent.width * (p.anchorMaxX - p.anchorMinX) + p.sizeX;
    n.height = parent.height * (p.anchorMaxY - p.anchorMinY) + p.sizeY;
    n.pivotX = p.pivotX;
    n.pivotY = p.pivotY;
    float lx = pminX + parent.width * (p.anchorMinX + (p.anchorMaxX - p.anchorMinX) * p.pivotX) + p.posX;
    float ly = pminY + parent.height * (p.anchorMinY + (p.anchorMaxY - p.anchorMinY) * p.pivotY) + p.posY;
    n.toScreen = parent.toScreen * UiAffine::Translate(lx, ly) * UiAffine::Rotate(p.rotationZ) *
                 UiAffine::Scale(p.scaleX, p.scaleY);
    return n;
}

UiBox CanvasLayout::Node::Box() const {
    // Top-left corner in local units is (-pivot.x * w, (1 - pivot.y) * h).
    float x0 = -pivotX * width, yTop = (1 - pivotY) * height;
    UiBox b;
    float x, y;
    toScreen.Apply(x0, yTop, b.ox, b.oy);
    toScreen.Apply(x0 + width, yTop, x, y);
    b.rx = x - b.ox;
    b.ry = y - b.oy;
    toScreen.Apply(x0, yTop - height, x, y);
    b.dx = x - b.ox;
    b.dy = y - b.oy;
    return b;
}

}  // namespace sc
