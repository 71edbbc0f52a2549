/*
 * Runs small scenes through the engine frame by frame and checks how bodies, colliders, queries
 * and layer rules behave. An Engine is made before any object; the scene is then built with
 * Ground() and Ball() or by hand, and time advances through RunFor() or single frames of 0.02 s.
 * Results are read from transforms, ray hits or the log of a Recorder. Resting heights follow from
 * one sum: a ball of radius 0.5 m lies with its centre half a metre above the floor.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFile.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace sc;

namespace {

// The box is 1 m thick and its centre sits half a metre under y, so its top face is exactly at y.
// The size is written straight into the field, hence the Refresh() after it.
GameObject* Ground(float y = 0.0f, const char* tag = "street") {
    GameObject* g = GameObject::Create("Ground");
    g->tag = tag;
    g->transform()->SetPosition({0, y - 0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {100, 1, 100};
    g->GetComponent<BoxCollider>()->Refresh();
    return g;
}

// The radius is set and refreshed before the Rigidbody is added. The layer stays at its default
// here, so a test that wants another one must change it afterwards.
GameObject* Ball(Vector3 at, float radius = 0.5f) {
    GameObject* g = GameObject::Create("Ball");
    g->transform()->SetPosition(at);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->Refresh();
    g->AddComponent<Rigidbody>();
    return g;
}

// Adding 0.5 before the cut to int rounds to the nearest step count, so a quotient that lands just
// under a whole number does not lose a frame. Half a second gives 25 steps.
void RunFor(Engine& e, float seconds) {
    const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) e.Frame(0.02f);
}

// Writes down contact callbacks in the order they arrive, each with the name of the other object,
// so one comparison checks order, count and partner together. A later collision overwrites
// lastSpeed.
struct Recorder : Component {
    std::vector<std::string> log;
    void OnTriggerEnter(Collider& other) override { log.push_back("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("hit " + c.gameObject->name);
        lastSpeed = c.relativeVelocity.magnitude();
    }
    float lastSpeed = 0;
};

}  // namespace

TEST(Rigidbody, FallsLandsAndKeepsTransformInStep) {
    Engine e;
    Ground();
    GameObject* ball = Ball({0, 5, 0});
    RunFor(e, 3.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    // Moved by hand: the body follows the transform.
    ball->transform()->SetPosition({10, 3, 0});
    // One frame is enough to tell the two directions of copying apart. Had the body overwritten
    // the transform, x would be back at 0; instead it stays at 10 while gravity already pulls y a
    // little under 3.
    e.Frame(0.02f);
    EXPECT_NEAR(ball->transform()->position().x, 10.0f, 1e-3f);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
}

// The object's position and its centre of mass are separate points. With the box at height 2 and
// no rotation, a local offset of -0.6 puts the centre at 1.4 and one of 0.2 puts it at 2.2, while
// the transform must stay at 2 both times.
TEST(Rigidbody, NewCentreOfMassDoesNotMoveTheObject) {
    Engine e;
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({1, 2, 3});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    // Without gravity any change of height can only come from moving the centre of mass.
    rb->SetUseGravity(false);
    rb->SetCenterOfMass({0, -0.6f, 0});
    e.Frame(0.02f);
    EXPECT_NEAR(box->transform()->position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.4f, 1e-4f);
    rb->SetCenterOfMass({0, 0.2f, 0});
    e.Frame(0.02f);
    EXPECT_NEAR(box->transform()->position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 2.2f, 1e-4f);
    // A force off the centre of mass turns the body about its new centre.
    rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass() + Vector3{0, 1, 0});
    // The force points along z and acts one metre above the centre, which gives a torque of 10
    // about x. Forces take effect in a step, so a frame has to run before the angular velocity is
    // read.
    e.Frame(0.02f);
    EXPECT_GT(rb->angularVelocity().magnitude(), 0.0f);
}

TEST(Rigidbody, RollLockHoldsWhicheverWayTheBodyFaces) {
    Engine e;
    GameObject* box = GameObject::Create("Box");
    // Turned by 90 degrees, the box has its own forward axis along the world's x. A lock on the
    // world's z axis would let the roll through, so this pose shows that the lock follows the
    // body.
    box->transform()->SetEulerAngles({0, 90, 0});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    rb->AddTorque(box->transform()->forward() * 50.0f);  // pure roll: refused
    rb->AddTorque(box->transform()->right() * 5.0f);     // pitch: allowed
    RunFor(e, 0.2f);
    const Vector3 w = rb->angularVelocity();
    EXPECT_NEAR(Vector3::Dot(w, box->transform()->forward()), 0.0f, 1e-4f);
    // The allowed axis must really turn; otherwise a body that refuses all rotation would pass as
    // well.
    EXPECT_GT(std::fabs(Vector3::Dot(w, box->transform()->right())), 0.1f);
}

// A kinematic body hangs at 5 m for a whole second. Once released it falls about 1.2 m in half a
// second, which takes it below 4.
TEST(Rigidbody, KinematicSwitchFreezesAndReleases) {
    Engine e;
    Ground();
    GameObject* ball = Ball({0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    RunFor(e, 1.0f);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-4f);
    rb->SetKinematic(false);
    RunFor(e, 0.5f);
    EXPECT_LT(ball->transform()->position().y, 4.0f);
}

TEST(Physics, RaycastReportsColliderObjectTagAndName) {
    Engine e;
    Ground(0, "street");
    GameObject* wall = GameObject::Create("Wall");
    wall->tag = "Wall";
    wall->layer = 9;
    wall->transform()->SetPosition({0, 1, 10});
    wall->AddComponent<BoxCollider>()->size = {4, 2, 1};
    wall->GetComponent<BoxCollider>()->Refresh();
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 1, 5});
    // The zone stands at z = 5, between the ray's start and the wall at z = 10, so whether
    // triggers count decides which of the two is hit first.
    auto* t = zone->AddComponent<BoxCollider>();
    t->SetTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.name(), "Wall");
    EXPECT_EQ(hit.tag(), "Wall");
    EXPECT_EQ(hit.gameObject(), wall);
    // The wall is 1 m deep around z = 10, so its near face is at 9.5 and its normal points back at
    // the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100));  // triggers hit by default
    EXPECT_EQ(hit.name(), "Zone");
    // Clearing bit 9 takes out the wall's layer and Ignore takes out the zone. The ray runs level,
    // one metre above the ground, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, ~(1 << 9), QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::Linecast({0, 5, 0}, {0, -5, 0}, hit));
    EXPECT_EQ(hit.tag(), "street");
    // This segment ends 2 m above the ground: a linecast stops at its end point and does not run
    // on as a ray would.
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 2, 0}, hit));
    // Switched off: gone from queries.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

// The zone fills the heights from 2.5 to 3.5, so a ball dropped from 6 passes right through it
// before it lands. Both partners of a contact get the callback, each naming the other. The lists
// are compared whole, so a repeated event fails the test as surely as a missing one.
TEST(Physics, TriggerAndCollisionEventsReachComponents) {
    Engine e;
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 3, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {4, 1, 4};
    box->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* ball = Ball({0, 6, 0});
    auto* ballLog = ball->AddComponent<Recorder>();
    RunFor(e, 3.0f);
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter Zone", "exit Zone", "hit Ground"}));
    EXPECT_EQ(groundLog->log, (std::vector<std::string>{"hit Ball"}));
    // A fall of 5.5 m ends at roughly 10 m/s. The check shows that the speed reported is the one
    // before the impact, not the one left after it.
    EXPECT_GT(ballLog->lastSpeed, 5.0f);
}

TEST(Physics, LayerMatrixAndStaticMesh) {
    Engine e;
    GameObject* ramp = GameObject::Create("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Index 99 lies outside the four vertices. Only that triangle may be dropped; the two good
    // ones must still carry the ball.
    mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last one is broken and skipped
    mesh->Refresh();
    GameObject* a = Ball({0, 2, 0});
    GameObject* b = Ball({2, 2, 0});
    b->layer = 5;
    // The layer is changed after Ball() has already added the body, so the body is switched off
    // and on again before layer 5 is expected to count.
    b->GetComponent<Rigidbody>()->SetEnabled(false);
    b->GetComponent<Rigidbody>()->SetEnabled(true);
    Physics::IgnoreLayerCollision(5, 0);
    RunFor(e, 2.0f);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(b->transform()->position().y, -3.0f);
    // The pair was set as (5, 0) and is asked for as (0, 5): the order of the two layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 5));
}

TEST(Physics, MeshFileColliderKeepsItsTrianglesOnceTheFileIsGone) {
    // A 10 m square floor at the height 0, in a mesh file as the city's are.
    MeshFileData floor;
    floor.positions = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
    floor.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    // Four vertices take two texture coordinates and four colour bytes each, hence 8 and 16
    // entries.
    floor.uvs.assign(8, 0);
    floor.colours.assign(16, 255);
    floor.indices = {0, 2, 1, 0, 3, 2};
    // The process id in the name keeps test processes that run at the same time from writing or
    // deleting each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sc_floor_" + std::to_string(::getpid()) + ".mesh")).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a collider reads it.
    std::ofstream(path, std::ios::binary) << SerializeMeshFile(floor);
    Engine e;
    GameObject* plain = GameObject::Create("Floor");
    plain->AddComponent<MeshCollider>()->file = path;
    plain->GetComponent<MeshCollider>()->Refresh();
    GameObject* wide = GameObject::Create("Wide");
    wide->transform()->SetPosition({40, 1, 0});
    wide->transform()->SetLocalScale({3, 1, 1});  // 30 m across
    wide->AddComponent<MeshCollider>()->file = path;
    wide->GetComponent<MeshCollider>()->Refresh();
    std::filesystem::remove(path);  // the shapes hold what they need
    GameObject* a = Ball({0, 2, 0});
    // The wide floor is centred on x = 40 and reaches 5 * 3 = 15 m to each side, from 25 to 55.
    // The ball at 52 is held only if the scale is applied, and it rests at 1 + 0.5 = 1.5.
    GameObject* b = Ball({52, 3, 0});  // past the file's 5 m, inside the scaled 15 m
    GameObject* off = Ball({8, 2, 0});  // beside the plain floor: falls
    RunFor(e, 2.0f);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->transform()->position().y, 1.5f, 0.05f);
    EXPECT_LT(off->transform()->position().y, -3.0f);
}

// Two-byte indices reach 65,536 vertices; a larger mesh keeps four-byte ones. Either way the
// triangles are where the vertices say: a ray finds the floor's last corner and its first, and a
// ball rests on a sloped last row (listed in the fields, with a bad triangle skipped).
TEST(Physics, MeshCollidersOfFewAndOfManyVerticesHoldTheirTriangles) {
    for (int side : {3, 300}) {  // 9 vertices, and 90,000
        Engine e;
        GameObject* g = GameObject::Create("Grid");
        auto* mc = g->AddComponent<MeshCollider>();
        // The grid spans 60 m whatever its size: cells of 30 m for side 3, and of about 0.2 m for
        // side 300.
        const float cell = 60.0f / static_cast<float>(side - 1);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                // The last row rises by a metre: the triangles that use the highest indices.
                const float y = z == side - 1 ? 1.0f : 0.0f;
                mc->vertices.push_back({-30 + cell * static_cast<float>(x), y, -30 + cell * static_cast<float>(z)});
            }
        // Both loops stop one short of the last row and column, because a cell also uses the
        // vertices of the next ones.
        for (int z = 0; z + 1 < side; ++z)
            for (int x = 0; x + 1 < side; ++x) {
                // Index of the cell's first corner. With side 3, the cell at the origin gives the
                // triangles 0, 3, 1 and 1, 3, 4.
                const int i = z * side + x;
                mc->triangles.insert(mc->triangles.end(), {i, i + side, i + 1, i + 1, i + side, i + side + 1});
            }
        // side * side is one past the last valid index, the closest miss there is: 9 for the small
        // grid and 90,000 for the large one.
        mc->triangles.insert(mc->triangles.end(), {0, 1, side * side});  // out of range: skipped
        mc->Refresh();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({-29.9f, 5, -29.9f}, {0, -1, 0}, hit)) << side;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << side;
        // Under the far corner the last row's slope has risen almost to its metre.
        ASSERT_TRUE(Physics::Raycast({29.99f, 5, 29.99f}, {0, -1, 0}, hit)) << side;
        // On the fine grid the ray falls 0.01 m short of the edge of a 0.2 m cell, so the height
        // there is about 0.95; on the coarse one it is almost exactly 1.
        EXPECT_GT(hit.point.y, 0.9f) << side;
        EXPECT_LE(hit.point.y, 1.0f + 1e-3f) << side;
        GameObject* ball = Ball({0, 2, 0});
        RunFor(e, 1.5f);
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << side;
    }
}

TEST(PhysicsLayers, ProjectSettingsDecideWhichLayersPassThrough) {
    // The settings object outlives the test, so the list is saved here and put back at the end, or
    // later tests would run with this pair ignored.
    auto saved = ProjectSettings::Get().ignoredCollisions;
    ProjectSettings::Get().ignoredCollisions = {{11, 20}};
    {
        // The engine is built after the list is replaced and is gone before the list is restored,
        // so it only sees the test's own pair. That pair is listed once and must hold in both
        // orders.
        Engine engine;
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 20));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(20, 11));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 13));
    }
    ProjectSettings::Get().ignoredCollisions = saved;
}
