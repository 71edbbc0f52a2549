// The navigation mesh from colliders to paths: which colliders count, paths around a wall, the
// stored file (same bytes every build, damaged files refused with the old mesh kept) and the
// crowd keeping agents apart.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace sc;

namespace {

// The returned pointer lets a caller go on to make the box a trigger, give it a rigidbody or
// switch it off before the geometry is gathered.
GameObject* Box(const char* name, Vector3 at, Vector3 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
}

// A 40 × 40 m yard with a 20-m wall across its middle (z = 0, from x = -15 to 5).
struct Yard {
    // Constructed before the constructor body runs, so the engine exists by the time the boxes are
    // created in its scene.
    Engine engine;
    // Positions are box centres. The ground at y = -0.5 with height 1 has its top at y = 0, where
    // the test paths run; the wall at x = -5 with length 20 reaches from -15 to 5 and stands on
    // that top.
    Yard() {
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        Box("Wall", {-5, 1.5f, 0}, {20, 3, 0.4f});
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value, so after a
    // failed build the caller still gets f as the builder left it.
    NavMeshFile Build(int threads = 0) {
        NavMeshFile f;
        std::string error;
        EXPECT_TRUE(BuildNavMesh(NavGeometry::FromScene(engine.ActiveScene()), NavBuildSettings{}, f, error, threads))
            << error;
        return f;
    }
};

// Starts at the second point, so an empty path or one of a single point has length 0.
float PathLength(const std::vector<Vector3>& pts) {
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += Vector3::Distance(pts[i - 1], pts[i]);
    return len;
}

}  // namespace

TEST(NavGeometry, OnlyStaticSolidCollidersCount) {
    Yard y;
    const int before = NavGeometry::FromScene(y.engine.ActiveScene()).TriangleCount();
    EXPECT_EQ(before, 24) << "two boxes of twelve triangles";
    Box("Trigger", {10, 1, 10}, {2, 2, 2})->GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Crate", {-10, 1, 10}, {1, 1, 1})->AddComponent<Rigidbody>();
    // Of the three boxes added here this is the one that counts, although it is inactive: 24 + 12
    // = 36 triangles. The trigger and the box with a rigidbody add nothing.
    GameObject* hidden = Box("Container", {10, 1, -10}, {2.4f, 2.6f, 6});
    hidden->SetActive(false);  // a level's own props, switched on later
    EXPECT_EQ(NavGeometry::FromScene(y.engine.ActiveScene()).TriangleCount(), before + 12);
}

TEST(NavMesh, APathGoesRoundTheWallAndTheFileBuildsTheSameBytes) {
    Yard y;
    const NavMeshFile f = y.Build();
    const auto bytes = f.Serialize();
    EXPECT_EQ(y.Build(1).Serialize(), bytes) << "one thread or many, the same file";

    NavWorld& nav = NavWorld::Current();
    std::string error;
    NavMeshFile parsed;
    // The mesh is loaded from the parsed bytes and not from f, so the path checks below also prove
    // that the stored form is usable.
    ASSERT_TRUE(NavMeshFile::Parse(bytes, parsed, error)) << error;
    ASSERT_TRUE(nav.Load(parsed, error)) << error;
    EXPECT_EQ(nav.TileCount(), static_cast<int>(f.tiles.size()));

    std::vector<Vector3> path;
    const Vector3 from{-8, 0, -6}, to{-8, 0, 6};
    ASSERT_TRUE(nav.FindPath(from, to, path));
    EXPECT_FALSE(nav.WalkableLine(from, to)) << "the wall is in the way";
    // The straight line is 12 m. Going 7 m sideways to x = -15 and 6 m in z, then the same back,
    // gives 2 × 9.22 = 18.4 m, and the agent must pass a little outside that corner. The other
    // end, 13 m away, would cost over 28 m.
    EXPECT_GT(PathLength(path), 2 * std::hypot(7.0f, 6.0f)) << "round the nearer end of the wall, at x = -15";
    bool passedEnd = false;
    for (Vector3 p : path) passedEnd = passedEnd || p.x < -15;
    EXPECT_TRUE(passedEnd);
    EXPECT_NEAR(path.back().z, 6, 0.3f);
    Vector3 onTop;
    // Either answer passes: no point found, or one near the ground. What must not come back is a
    // point up at the height asked for.
    EXPECT_TRUE(nav.NearestPoint({12, 5, 12}, onTop, 2) == false || onTop.y < 0.5f) << "nothing up in the air";
}

TEST(NavMesh, ADamagedFileIsRefusedAndTheLoadedMeshStays) {
    Yard y;
    const auto bytes = y.Build().Serialize();
    NavWorld& nav = NavWorld::Current();
    std::string error;
    NavMeshFile good;
    ASSERT_TRUE(NavMeshFile::Parse(bytes, good, error));
    ASSERT_TRUE(nav.Load(good, error));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The last two cases start from valid bytes, so checking the beginning of the file is not
    // enough: the parser must notice both a tile that ends early and one byte left over.
    std::vector<Case> cases = {
        {"empty", {}},
        {"another file", {'P', 'N', 'G', ' ', 1, 0, 0, 0}},
        {"cut in a tile", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 10)},
        {"trailing bytes",
         [&] {
             auto b = bytes;
             b.push_back(0);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshFile f;
        // Cleared so that a message left by the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(NavMeshFile::Parse(c.bytes, f, error));
        EXPECT_FALSE(error.empty());
    }
    // This failed load works on the world that already holds the yard, so the mesh and the path
    // round the wall must still be there after it.
    EXPECT_FALSE(nav.LoadFile("/nonexistent/GamePlay.nav", error));
    EXPECT_TRUE(nav.HasMesh());
    std::vector<Vector3> path;
    EXPECT_TRUE(nav.FindPath({-8, 0, -6}, {-8, 0, 6}, path));
}

TEST(NavCrowd, AgentsSentToOnePointKeepApartAndGetThere) {
    Yard y;
    NavWorld& nav = NavWorld::Current();
    std::string error;
    ASSERT_TRUE(nav.Load(y.Build(), error)) << error;
    std::vector<int> ids;
    // Six agents in a row from x = -12 to -6, on the far side of the wall from their common
    // target.
    for (int i = 0; i < 6; ++i) ids.push_back(nav.AddAgent({-12.0f + i * 1.2f, 0, -8}, NavAgentParams{}));
    for (int id : ids) {
        ASSERT_GE(id, 0);
        ASSERT_TRUE(nav.SetTarget(id, {-8, 0, 8}));
    }
    // The frames drive the crowd: 600 × 0.02 is 12 seconds of game time.
    for (int i = 0; i < 600; ++i) y.engine.Frame(0.02f);
    float closest = 1e9f;
    for (size_t a = 0; a < ids.size(); ++a) {
        // The 4 m allowance is needed because six agents that keep apart cannot stand on the same
        // target point.
        EXPECT_LT(Vector3::Distance(nav.AgentPosition(ids[a]), {-8, 0, 8}), 4.0f) << "agent " << a;
        // Starting at a + 1 compares a pair once and never an agent with itself, which would give
        // distance 0.
        for (size_t b = a + 1; b < ids.size(); ++b)
            closest = std::min(closest, Vector3::Distance(nav.AgentPosition(ids[a]), nav.AgentPosition(ids[b])));
    }
    EXPECT_GT(closest, 0.6f) << "no two on one spot";
    EXPECT_EQ(nav.ActiveAgents(), 6);
    nav.RemoveAgent(ids[0]);
    EXPECT_EQ(nav.ActiveAgents(), 5);
}
