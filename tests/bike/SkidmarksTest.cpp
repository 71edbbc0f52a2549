/*
 * Checks how single skid sections become a strip mesh and how wheels get the emitters tied to that
 * mesh. AddSkidMark returns the index of the section it stored, and the caller hands that back as
 * the predecessor of the next one, with -1 starting a new strip. The mesh catches up on the next
 * engine frame or on a direct RebuildMesh call, so the tests do one of these before they look at
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/bike/Skidmarks.h"
#include "game/bike/WheelSkidmarks.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

namespace {

// The order of the members matters: engine is bound to what game.engine() returns, so game has to
// be constructed before it.
struct Builder {
    GameHarness game;
    Engine& engine = game.engine();
    GameObject* go = nullptr;
    Skidmarks* marks = nullptr;
    explicit Builder(Vector3 at = {}) {
        go = GameObject::Create("Skidmarks");
        go->transform()->SetPosition(at);
        marks = go->AddComponent<Skidmarks>();
    }
    // A quad is two triangles of three indices, so 12 indices count as 2 quads.
    size_t Quads() const { return marks->mesh()->triangles.size() / 6; }
};

}  // namespace

TEST(Skidmarks, CreationGivesARingAndAnEmptyMeshAndMovesToTheOrigin) {
    Builder b({5, 1, 2});
    EXPECT_EQ(b.marks->skidmarks.size(), 1024u);
    ASSERT_TRUE(b.go->GetComponent<MeshRenderer>());
    EXPECT_EQ(b.go->GetComponent<MeshRenderer>()->mesh.get(), b.marks->mesh());
    EXPECT_TRUE(b.marks->mesh()->vertices.empty());
    b.engine.Frame(0.02f);
    EXPECT_EQ(b.go->transform()->position(), Vector3::zero());
}

TEST(Skidmarks, AStripStartsWithNoQuadThenAFlatOneThenAVisibleOne) {
    Builder b;
    const Vector3 up{0, 1, 0};
    int last = b.marks->AddSkidMark({0, 0, 0}, up, 0.4f, -1);
    EXPECT_EQ(last, 0);
    b.engine.Frame(0.02f);
    EXPECT_EQ(b.Quads(), 0u);
    last = b.marks->AddSkidMark({0, 0, 1}, up, 0.4f, last);
    EXPECT_EQ(last, 1);
    b.engine.Frame(0.02f);
    ASSERT_EQ(b.Quads(), 1u);
    // v refers to the mesh's own vector, so after the next frame it shows the rebuilt vertices;
    // the reads of v[4] and v[6] below rely on the mesh object staying the same.
    const auto& v = b.marks->mesh()->vertices;
    EXPECT_EQ(v[0], v[2]);  // the first quad has no length
    EXPECT_EQ(v[1], v[3]);
    EXPECT_NEAR(Vector3::Distance(v[2], v[3]), 0.275f, 1e-4f);
    EXPECT_NEAR(v[2].y, 0.02f, 1e-5f);  // lifted along the normal
    last = b.marks->AddSkidMark({0, 0, 2}, up, 0.4f, last);
    b.engine.Frame(0.02f);
    ASSERT_EQ(b.Quads(), 2u);
    // Of the marks at z = 0, 1 and 2 only one metre is visible: the first quad is flat and the
    // second is 1 long.
    EXPECT_NEAR(Vector3::Distance(v[4], v[6]), 1.0f, 1e-4f);
    const auto& tri = b.marks->mesh()->triangles;
    // The second quad owns vertices 4 to 7. Its two triangles cross their shared edge 5-6 in
    // opposite directions, so both face the same way.
    EXPECT_EQ(std::vector<int>(tri.begin() + 6, tri.end()), (std::vector<int>{4, 6, 5, 6, 7, 5}));
    EXPECT_EQ(b.marks->mesh()->uv[7], Vector2(1, 1));
    EXPECT_EQ(b.marks->mesh()->normals.size(), 8u);
    EXPECT_EQ(b.marks->mesh()->tangents[6].w, 1.0f);
}

TEST(Skidmarks, IntensityIsCappedAndNegativeAddsNothing) {
    Builder b;
    struct Case { float in, alpha; } cases[] = {{1.0f, 1.0f}, {0.4f, 0.4f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        // A new builder for each case keeps vertex 3 a corner of the only quad, so no earlier case
        // shows in its colour.
        Builder fresh;
        int last = fresh.marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, c.in, -1);
        fresh.marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, c.in, last);
        fresh.marks->RebuildMesh();
        EXPECT_FLOAT_EQ(fresh.marks->mesh()->colors[3].a, c.alpha) << c.in;
        EXPECT_EQ(fresh.marks->mesh()->colors[3].r, 0.0f);
    }
    // A refused section hands back -1, is not counted and does not mark the mesh as changed.
    EXPECT_EQ(b.marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, -0.1f, -1), -1);
    EXPECT_EQ(b.marks->numMarks, 0);
    EXPECT_FALSE(b.marks->updated);
}

TEST(Skidmarks, RingDropsItsOldestSegmentsAfter1024) {
    Builder b;
    int last = -1;
    for (int i = 0; i < 1024; ++i) last = b.marks->AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 0.5f, last);
    b.marks->RebuildMesh();
    // one strip; a segment draws while its predecessor's index is above numMarks − maxMarks,
    // which leaves out the very first one
    EXPECT_EQ(b.Quads(), 1022u);
    for (int i = 0; i < 100; ++i) last = b.marks->AddSkidMark({0, 0, 1024.0f + i}, {0, 1, 0}, 0.5f, last);
    b.marks->RebuildMesh();
    // The ring now holds sections 100 to 1123 and the limit is 1124 - 1024 = 100, so sections 102
    // to 1123 draw, 1022 again.
    EXPECT_EQ(b.marks->numMarks, 1124);
    // sections whose predecessor was overwritten no longer draw
    EXPECT_EQ(b.Quads(), 1022u);
    // Each mark's z equals its index, so a vertex below 100 would come from an overwritten
    // section.
    for (const Vector3& v : b.marks->mesh()->vertices) EXPECT_GE(v.z, 100.0f);
}

TEST(Skidmarks, EveryWheelGetsAnEmitterAlsoOneThatComesLater) {
    Builder b;
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* w1 = GameObject::Create("W1");
    w1->transform()->SetParent(car->transform(), false);
    w1->AddComponent<WheelCollider>();
    b.engine.Frame(0.02f);
    EXPECT_TRUE(b.marks->skidmake);
    WheelSkidmarks* e = w1->GetComponent<WheelSkidmarks>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->skidCaller.Get(), car);
    EXPECT_EQ(e->wheel_col.Get(), w1->GetComponent<WheelCollider>());
    EXPECT_EQ(e->skidmarks.Get(), b.marks);
    // A bike shown after a cut scene: its wheels were not there (not active) at the first frame.
    GameObject* late = GameObject::Create("LateBike");
    late->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* w2 = GameObject::Create("W2");
    w2->transform()->SetParent(late->transform(), false);
    w2->AddComponent<WheelCollider>();
    // Switched off before the frame runs, so the builder's first looks for wheels pass this one
    // by.
    late->SetActive(false);
    b.engine.Frame(0.02f);
    late->SetActive(true);
    for (int i = 0; i < 15; ++i) b.engine.Frame(0.02f);  // a little more than one look for new wheels
    WheelSkidmarks* e2 = w2->GetComponent<WheelSkidmarks>();
    ASSERT_TRUE(e2);
    EXPECT_EQ(e2->skidCaller.Get(), late);
    // The builder has looked for wheels again by now, and a wheel that already has its emitter
    // must not get a second one.
    EXPECT_EQ(w1->GetComponents<WheelSkidmarks>().size(), 1u) << "one emitter per wheel";
}

TEST(Skidmarks, EmitterWithoutBuilderSaysSo) {
    GameHarness game;
    Engine& engine = game.engine();
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](const LogLine& l) { lines.push_back(l.text); });
    GameObject* w = GameObject::Create("W");
    w->AddComponent<WheelCollider>();
    w->AddComponent<WheelSkidmarks>();
    // The sink writes into a local vector, so it goes before the first ASSERT: a failing ASSERT
    // leaves the test at once and would leave the sink behind. It also means the message has to
    // come while the component is being added, not on a later frame.
    Log::RemoveSink(sink);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "No skidmarks object found. Skidmarks will not be drawn");
    engine.Frame(0.02f);  // and it stays quiet
}

}  // namespace sc::test
