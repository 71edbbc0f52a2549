// Character joints hold ragdoll limbs together while they are dynamic and let go safely.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

using namespace sc;

namespace {

// The object's origin is the limb's top: a capsule 0.4 high, centred 0.2 below it, ends 0.4 down.
// The next limb is therefore placed 0.4 lower, as with 2 and 1.6.
GameObject* Limb(const char* name, Vector3 at, bool kinematic) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* c = g->AddComponent<CapsuleCollider>();
    c->radius = 0.08f;
    c->height = 0.4f;
    c->center = {0, -0.2f, 0};
    // Called once the radius, height and centre are set, so the shape is rebuilt from all three.
    c->Refresh();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 3;
    rb->SetKinematic(kinematic);
    return g;
}

void Ground() {
    GameObject* g = GameObject::Create("Ground");
    // Half of the box's height of 1 lies above its centre, which puts the top face at y = 0.
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {50, 1, 50};
    g->GetComponent<BoxCollider>()->Refresh();
}

void RunFor(Engine& e, float s) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient just under 5 for 0.1 s still
    // gives 5 frames.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) e.Frame(0.02f);
}

}  // namespace

TEST(CharacterJoint, HoldsOnlyWhileABodyIsDynamicAndKeepsLimbsTogetherInAFall) {
    Engine e;
    Ground();
    GameObject* thigh = Limb("Thigh", {0, 2, 0}, true);
    GameObject* shin = Limb("Shin", {0, 1.6f, 0}, true);
    auto* knee = shin->AddComponent<CharacterJoint>();
    knee->connectedBody = thigh->GetComponent<Rigidbody>();
    RunFor(e, 0.1f);
    EXPECT_FALSE(knee->Holding());  // both kinematic: nothing to hold
    thigh->GetComponent<Rigidbody>()->SetKinematic(false);
    shin->GetComponent<Rigidbody>()->SetKinematic(false);
    // Only the thigh is pushed, so the shin keeps up only if the joint pulls it along.
    thigh->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    RunFor(e, 2.0f);
    EXPECT_TRUE(knee->Holding());
    // the shin's top stays at the thigh's lower end: the pair fell as one
    const Vector3 thighEnd = thigh->transform()->TransformPoint({0, -0.4f, 0});
    EXPECT_LT(Vector3::Distance(thighEnd, shin->transform()->position()), 0.05f);
    // The thigh started at 2, so this shows that the pair really fell.
    EXPECT_LT(thigh->transform()->position().y, 0.5f);
    shin->GetComponent<Rigidbody>()->SetKinematic(true);
    thigh->GetComponent<Rigidbody>()->SetKinematic(true);
    RunFor(e, 0.04f);
    EXPECT_FALSE(knee->Holding());
}

// There is no ground here, so nothing but the joint could hold the remaining limb up.
TEST(CharacterJoint, ABodyDestroyedWhileJoinedLeavesItsPartnerFalling) {
    Engine e;
    GameObject* a = Limb("A", {0, 5, 0}, false);
    GameObject* b = Limb("B", {0, 4.6f, 0}, false);
    auto* j = b->AddComponent<CharacterJoint>();
    j->connectedBody = a->GetComponent<Rigidbody>();
    RunFor(e, 0.1f);
    ASSERT_TRUE(j->Holding());
    e.Destroy(a);
    RunFor(e, 0.5f);
    EXPECT_FALSE(j->Holding());
    // Half a second of ordinary gravity adds about 4.9 m/s, which leaves a margin beyond 3.
    EXPECT_LT(b->GetComponent<Rigidbody>()->velocity().y, -3.0f);  // free fall, no stale partner
}
