// The city (content/prefabs/city.prefab.json and its files, written by tools/city.py) in a run of
// the game: what level authors are promised in city.places.json holds on the real geometry, the
// road graph is one connected network, the edges are closed and an AI car drives a loop.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/support/GameHarness.h"

using namespace sc;
using namespace sc::test;
using nlohmann::json;

namespace {

// The physics layer the rays look at; they use it as a mask, 1 << 8 = 256, so colliders on other
// layers are not hit.
constexpr int kGround = 8;

Vector3 V(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// The places file is parsed once for the whole suite and only read after that. The city itself is
// loaded anew for each test, because the harness is a member and gtest builds a new fixture object
// per test.
class CityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream f(SceneLoader::ResolveContentPath("world/city.places.json"));
        places_ = json::parse(f);
    }
    void SetUp() override {
        ASSERT_TRUE(game_.Load("City")) << game_.LogText();
        game_.Frames(2, 0.02f);
        RoadNetwork* net = RoadNetwork::Find();
        ASSERT_NE(net, nullptr);
        roads_ = net->graph();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use roads_
        // without a null check.
        ASSERT_NE(roads_, nullptr) << game_.LogText();
    }
    // What of the city lies under a point (the scene's bike stands on a spawn): the collider's
    // tag and the height of the hit, or "" for nothing.
    static std::string Below(Vector3 p, float& y, Collider** hitCollider = nullptr) {
        RaycastHit hit;
        // The ray starts 3 above the point and is 20 long, so it finds ground from 3 above to 17
        // below it. On a miss y and hitCollider are left as they were, which is why callers set
        // them beforehand.
        if (!Physics::Raycast(p + Vector3{0, 3, 0}, {0, -1, 0}, hit, 20, 1 << kGround)) return "";
        y = hit.point.y;
        if (hitCollider) *hitCollider = hit.collider;
        return hit.tag();
    }

    static inline json places_;
    GameHarness game_;
    const RoadGraph* roads_ = nullptr;
};

TEST_F(CityTest, EveryMergedMeshAndColliderFileLoads) {
    int meshes = 0, colliders = 0;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        // A renderer that names no file has nothing to load and is not counted.
        if (r->meshFile.empty()) continue;
        ++meshes;
        EXPECT_TRUE(r->FromFile() && r->mesh && !r->mesh->triangles.empty()) << r->meshFile;
    }
    for (MeshCollider* c : FindObjectsOfType<MeshCollider>()) {
        if (c->file.empty()) continue;
        ++colliders;
        auto data = c->FileData();
        EXPECT_TRUE(data && data->TriangleCount() > 0) << c->file;
    }
    // Without these lower bounds the loops above would also pass in a scene where they found
    // nothing.
    EXPECT_GT(meshes, 50);
    EXPECT_GT(colliders, 10);
    EXPECT_EQ(game_.LogText().find("[error]"), std::string::npos) << game_.LogText();
}

TEST_F(CityTest, TheRoadGraphIsOneNetwork) {
    const int n = static_cast<int>(roads_->nodes().size());
    ASSERT_GT(n, 100);
    int deadEnds = 0, junctions = 0;
    for (int i = 1; i < n; ++i)
        EXPECT_FALSE(roads_->ShortestPath(0, i).empty()) << "no way to " << roads_->node(i).id;
    for (const auto& node : roads_->nodes()) {
        // A node with one way out is a dead end and one with three or more is a junction; a node
        // with two is a plain point along a road and counts as neither.
        deadEnds += node.out.size() == 1 ? 1 : 0;
        junctions += node.out.size() >= 3 ? 1 : 0;
    }
    EXPECT_GE(deadEnds, 3);
    EXPECT_GE(junctions, 60);
}

TEST_F(CityTest, SpawnsAndStartsLieOnTheirRoads) {
    std::set<std::string> districts;
    for (const char* list : {"spawns", "carStarts", "busRoutes"}) {
        for (const json& s : places_[list]) {
            const std::string name = s["name"];
            const Vector3 p = V(s["position"]);
            float y = 0;
            EXPECT_EQ(Below(p, y), "street") << name;
            EXPECT_NEAR(y, p.y, 0.2f) << name;
            // The distance is negative inside the road, so below -1.0 means more than a metre in
            // from its edge.
            EXPECT_LT(roads_->DistanceOffRoad(p), -1.0f) << name << " keeps a metre inside the road";
            if (s.contains("district")) districts.insert(s["district"].get<std::string>());
            if (!s.contains("route")) continue;
            const auto& route = s["route"];
            for (size_t k = 0; k < route.size(); ++k) {
                // The modulo closes the route into a loop: with four nodes, k = 3 pairs the last
                // node with node 0.
                const int a = roads_->FindNode(route[k]), b = roads_->FindNode(route[(k + 1) % route.size()]);
                // FindNode gives a negative number for an unknown id, so both ends are checked
                // before they are used as node indices.
                ASSERT_GE(a, 0) << name << ": " << route[k];
                ASSERT_GE(b, 0) << name;
                EXPECT_FALSE(roads_->ShortestPath(a, b).empty()) << name << ": " << route[k];
            }
        }
    }
    // Comparing whole sets catches a district that no place names as well as a misspelt sixth one.
    EXPECT_EQ(districts, (std::set<std::string>{"docks", "downtown", "oldtown", "park", "suburbs"}));
}

TEST_F(CityTest, RampsAndTracksAreLooseGroundAndFightingGroundIsWalkable) {
    ASSERT_GE(places_["ramps"].size(), 4u);
    for (const json& r : places_["ramps"]) {
        float y = 0;
        Collider* c = nullptr;
        // just short of the lip
        const float h = r["heading"].get<float>() * 3.14159265f / 180;
        // Heading 0 points along +z and 90 along +x, so a ramp with its top at x = 10 and heading
        // 90 is probed at x = 9.5. Right at the lip the ray could slip past the edge and hit what
        // lies below.
        const Vector3 lip = V(r["top"]) - Vector3{std::sin(h), 0, std::cos(h)} * 0.5f;
        EXPECT_EQ(Below(lip, y, &c), "dirt") << r["name"];
        EXPECT_GT(y, 1.2f) << r["name"];
        // Fatal, because the next line reads the collider's grip.
        ASSERT_NE(c, nullptr);
        EXPECT_LT(c->grip, 0.7f) << r["name"];
    }
    NavWorld* nav = NavWorld::CurrentOrNull();
    ASSERT_TRUE(nav && nav->HasMesh());
    ASSERT_GE(places_["fighterAreas"].size(), 4u);
    for (const json& a : places_["fighterAreas"]) {
        Vector3 on;
        EXPECT_TRUE(nav->NearestPoint(V(a["center"]), on, 3.0f)) << a["name"];
    }
}

TEST_F(CityTest, NothingRidesOffTheEdgeOfTheWorld) {
    // Rays at riding height from inside the city towards each edge meet a wall before it.
    for (float s = -380; s <= 380; s += 20) {
        for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}}) {
            // Each ray starts 385 out on its own axis and is 20 long, so the wall has to stand
            // between 385 and 405. For direction -x and s = 40 the start is (-385, 1, 40). The 39
            // values of s and four directions make 156 rays.
            const Vector3 from = dir.x != 0 ? Vector3{dir.x * 385, 1, s} : Vector3{s, 1, dir.z * 385};
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(from, dir, hit, 20, 1 << kGround)) << from.x << ", " << from.z;
        }
    }
}

TEST_F(CityTest, ACarDrivesADowntownLoop) {
    // Points into places_, which stays valid because the suite's data is not changed after
    // loading.
    const json* start = nullptr;
    for (const json& s : places_["carStarts"])
        if (s["name"] == "DowntownLoop1") start = &s;
    ASSERT_NE(start, nullptr);
    std::string err;
    auto prefab = Prefab::Load("prefabs/gangster_car.prefab.json", err);
    ASSERT_TRUE(prefab) << err;
    const Vector3 p = V((*start)["position"]) + Vector3{0, 0.9f, 0};
    GameObject* car = Instantiate(*prefab, p, Quaternion::Euler({0, (*start)["heading"].get<float>(), 0}));
    AIDriver* ai = car->GetComponent<AIDriver>();
    ASSERT_NE(ai, nullptr);
    // The prefab's own route, if it has one, must not be driven before the loop from the places
    // file.
    ai->route.clear();
    for (const auto& id : (*start)["route"]) ai->route.push_back(id);
    ai->loop = true;
    float worst = -1e9f;
    // At most 7500 frames of 0.02 s, which is 150 s of game time; the loop ends early on the first
    // full lap.
    for (int i = 0; i < 150 * 50 && ai->laps < 1; ++i) {
        game_.Frame(0.02f);
        // Keeps the largest distance seen. It starts at -1e9, so the first frame replaces it, and
        // one frame off the road is enough to make it positive for good.
        worst = std::max(worst, roads_->DistanceOffRoad(car->transform()->position()));
    }
    EXPECT_GE(ai->laps, 1) << "at " << car->transform()->position().x << ", " << car->transform()->position().z;
    EXPECT_LT(worst, 0.0f) << "the car stayed on the streets";
    EXPECT_EQ(ai->rightings, 0);
}

}  // namespace
