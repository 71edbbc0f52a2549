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

TEST_F(MapFixture, TheStreetPlanTurnsUnderTheMapWithTheBody) {
    std::string picture;
    float uv[8];
    map->SetTarget(officer);
    EXPECT_FALSE(MinimapPainter::PlanUvs(picture, uv)) << "no plan, nothing to draw under the dots";
    map->picture = "world/city/plan.png";
    map->pictureMin = {-400, -400};
    map->pictureSize = {800, 800};
    map->height = 100;
    officer->transform()->SetPosition({200, 0, 0});
    ASSERT_TRUE(MinimapPainter::PlanUvs(picture, uv));
    EXPECT_EQ(picture, "world/city/plan.png");
    const float half = 100 * 0.577f / 800;  // the map's half width on the plan
    // Facing north: the top-left corner is north-west of the body, and north is the plan's top.
    EXPECT_NEAR(uv[0], 0.75f - half, 1e-4f);
    EXPECT_NEAR(uv[1], 0.5f - half, 1e-4f);
    EXPECT_NEAR(uv[4], 0.75f + half, 1e-4f);  // bottom-right: south-east
    EXPECT_NEAR(uv[5], 0.5f + half, 1e-4f);
    // Facing east, the map's top shows what lies east: its top-left corner is north-east.
    officer->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    ASSERT_TRUE(MinimapPainter::PlanUvs(picture, uv));
    EXPECT_NEAR(uv[0], 0.75f + half, 1e-4f);
    EXPECT_NEAR(uv[1], 0.5f - half, 1e-4f);
}

}  // namespace
}  // namespace sc
