// The HUD map: where it sits, and where the markers land around the followed body.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "frontend/MinimapPainter.h"
#include "kits/minimap/MapMarker.h"
#include "kits/minimap/MiniMap.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

struct MapFixture : ::testing::Test {
    MapFixture() {
        engine.ReplaceActiveScene(std::make_unique<Scene>("map"));
        officer = GameObject::Create("Officer");
        map = GameObject::Create("MiniMap")->AddComponent<MiniMap>();
    }
    GameObject* Marker(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<MapMarker>();
        return g;
    }
    test::GameHarness game;
    Engine& engine = game.engine();
    GameObject* officer = nullptr;
    MiniMap* map = nullptr;
    CanvasLayout layout{1280, 720};
    UiBox box;
    std::vector<MinimapPainter::Dot> dots;
};

TEST_F(MapFixture, NothingIsDrawnUntilTheMapFollowsSomething) {
    EXPECT_FALSE(MinimapPainter::Layout(layout, box, dots));
    map->SetTarget(officer);
    EXPECT_TRUE(MinimapPainter::Layout(layout, box, dots));
    officer->SetActive(false);  // the body hidden while riding: the map follows the bike instead
    EXPECT_FALSE(MinimapPainter::Layout(layout, box, dots));
}

TEST_F(MapFixture, MarkersTurnWithTheBodyAndThoseOutOfRangeOrRemovedAreLeftOut) {
    map->SetTarget(officer);
    Marker("Ahead", {0, 0, 20});
    Marker("Right", {20, 0, 0});
    Marker("FarAway", {0, 0, 500});
    GameObject* gone = Marker("Gone", {-5, 0, 0});
    gone->GetComponent<MapMarker>()->Remove();

    ASSERT_TRUE(MinimapPainter::Layout(layout, box, dots));
    float cx, cy;
    box.Point(0.5f, 0.5f, cx, cy);
    EXPECT_NEAR(box.Width(), 150, 0.01f);
    EXPECT_LT(box.ox + box.Width(), 1280 - 200.0f);  // clear of the top-right buttons' column
    ASSERT_EQ(dots.size(), 2u);
    // Facing +z: ahead is up on the map, +x is to the right.
    EXPECT_NEAR(dots[0].x, cx, 0.01f);
    EXPECT_LT(dots[0].y, cy - 30);
    EXPECT_GT(dots[1].x, cx + 30);
    EXPECT_NEAR(dots[1].y, cy, 0.01f);

    // Turned 90° to the right, the marker that was on the right is now ahead.
    officer->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    ASSERT_TRUE(MinimapPainter::Layout(layout, box, dots));
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_LT(dots[0].x, cx - 30);  // the old "ahead" is now on the left
    EXPECT_NEAR(dots[1].x, cx, 0.01f);
    EXPECT_LT(dots[1].y, cy - 30);
}

}  // namespace
}  // namespace sc
