// Canvas layout from the 1280x720 reference: scaling, anchors, pivots, stretching, rotation.

#include <gtest/gtest.h>

#include "frontend/CanvasLayout.h"

namespace sc {
namespace {

CanvasLayout::Placement Anchored(float ax, float ay, float px, float py, float x, float y, float w, float h) {
    CanvasLayout::Placement p;
    p.anchorMinX = p.anchorMaxX = ax;
    p.anchorMinY = p.anchorMaxY = ay;
    p.pivotX = px;
    p.pivotY = py;
    p.posX = x;
    p.posY = y;
    p.sizeX = w;
    p.sizeY = h;
    return p;
}

TEST(CanvasLayout, ScalesWithTheWindowAndKeepsCornersAnchored) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f}, {1280, 1440, 1.41421356f}, {1920, 1080, 1.5f}};
    for (auto c : cases) {
        CanvasLayout layout(c.w, c.h);
        EXPECT_NEAR(layout.Scale(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // 100x50 box in the top-right corner, 10 units in.
        auto box = CanvasLayout::Child(layout.Root(), Anchored(1, 1, 1, 1, -10, -10, 100, 50)).Box();
        EXPECT_NEAR(box.ox + box.rx, static_cast<float>(c.w) - 10 * c.scale, 0.01f);
        EXPECT_NEAR(box.oy, 10 * c.scale, 0.01f);
        EXPECT_NEAR(box.rx, 100 * c.scale, 0.01f);
        EXPECT_NEAR(box.dy, 50 * c.scale, 0.01f);
    }
}

TEST(CanvasLayout, StretchedAnchorsFillTheParentMinusTheSizeDelta) {
    CanvasLayout layout(1280, 720);
    CanvasLayout::Placement p;
    p.anchorMinX = 0;
    p.anchorMinY = 0;
    p.anchorMaxX = 1;
    p.anchorMaxY = 1;
    p.sizeX = -40;  // 20 in from each side
    p.sizeY = -40;
    auto panel = CanvasLayout::Child(layout.Root(), p);
    auto b = panel.Box();
    EXPECT_NEAR(b.ox, 20, 1e-3f);
    EXPECT_NEAR(b.oy, 20, 1e-3f);
    EXPECT_NEAR(b.rx, 1240, 1e-3f);
    EXPECT_NEAR(b.dy, 680, 1e-3f);
    // A child at the panel's bottom-left corner, pivot at its own bottom-left.
    auto c = CanvasLayout::Child(panel, Anchored(0, 0, 0, 0, 5, 5, 10, 10)).Box();
    EXPECT_NEAR(c.ox, 25, 1e-3f);
    EXPECT_NEAR(c.oy + c.dy, 700 - 5, 1e-3f);
}

TEST(CanvasLayout, RotationAndScaleTurnAboutThePivot) {
    CanvasLayout layout(1280, 720);
    // A needle 100 long pointing right from the centre, pivot at its left end, turned +90 degrees.
    auto p = Anchored(0.5f, 0.5f, 0, 0.5f, 0, 0, 100, 10);
    p.rotationZ = 90;
    auto b = CanvasLayout::Child(layout.Root(), p).Box();
    // Its "right" edge now points up the screen (counter-clockwise in y-up units).
    EXPECT_NEAR(b.rx, 0, 1e-3f);
    EXPECT_NEAR(b.ry, -100, 1e-3f);
    float tipX, tipY;
    b.Point(1, 0.5f, tipX, tipY);
    EXPECT_NEAR(tipX, 640, 1e-3f);
    EXPECT_NEAR(tipY, 260, 1e-3f);
    // Half the width by scale: a bar shrinks towards its pivot.
    auto q = Anchored(0.5f, 0.5f, 0, 0.5f, 0, 0, 200, 20);
    q.scaleX = 0.5f;
    auto s = CanvasLayout::Child(layout.Root(), q).Box();
    EXPECT_NEAR(s.ox, 640, 1e-3f);
    EXPECT_NEAR(s.rx, 100, 1e-3f);
    EXPECT_TRUE(s.Contains(690, 360));
    EXPECT_FALSE(s.Contains(760, 360));
}

}  // namespace
}  // namespace sc
