/*
 * Drives a real engine frame by frame and checks when component hooks run, when destroyed objects
 * go away, what look-ups make of inactive objects, and how parenting and messages behave. A
 * typical test puts a Recorder on an object, steps the loop with RunFrames or RunSeconds, and then
 * reads its counters, the Journal or a Ref. The Journal and the type registry are shared by the
 * whole process, so the fixture prepares them before a test body runs.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Log.h"

using namespace sc;
using namespace sc::test;

// The single definition of the static member declared in TestComponents.h. A second definition
// linked into the same program would be an error.
Ref<Service> Service::instance;

namespace {
struct Loop : ::testing::Test {
    Loop() {
        RegisterTestTypes();
        // The list outlives a test, and entries left by an earlier one would spoil the exact
        // comparisons below.
        Journal().clear();
        Log::SetConsole(false);
    }
    ~Loop() override { Log::SetConsole(true); }
    Engine engine;
};
}  // namespace

TEST_F(Loop, OneSecondAtSixtyFramesHasFiftyFixedSteps) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    EXPECT_EQ(r->awake, 1);
    EXPECT_EQ(r->enable, 1);
    EXPECT_EQ(r->start, 0);  // Start waits for the loop
    engine.RunFrames(60, 1.0f / 60);
    EXPECT_EQ(r->start, 1);
    EXPECT_EQ(r->update, 60);
    EXPECT_EQ(r->late, 60);
    // 50 steps in one second mean a fixed step of 0.02 s. That is longer than a frame of 1/60 s,
    // so at least 10 of the 60 frames run no fixed step.
    EXPECT_EQ(r->fixed, 50);
    // Update, LateUpdate and FixedUpdate only count, so 60 frames add nothing to the list but
    // Start.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
}

TEST_F(Loop, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    // Fixed steps fall due in scaled time, which stands still here, while Update still runs once a
    // frame and sees a delta of 0.
    EXPECT_EQ(r->fixed, 0);
    EXPECT_EQ(r->update, 30);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
}

TEST_F(Loop, DisabledAndInactiveGetNoUpdates) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    engine.RunFrames(1);
    r->SetEnabled(false);
    engine.RunFrames(5);
    EXPECT_EQ(r->update, 1);
    EXPECT_EQ(r->disable, 1);
    r->SetEnabled(true);
    go->SetActive(false);
    engine.RunFrames(5);
    EXPECT_EQ(r->update, 1);
    // The counts include the first OnEnable from AddComponent: SetEnabled(true) gave the second,
    // and switching the object off gave the second OnDisable although the component itself stayed
    // enabled.
    EXPECT_EQ(r->enable, 2);
    EXPECT_EQ(r->disable, 2);
    go->SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(r->update, 2);
    EXPECT_EQ(r->awake, 1);  // only once
    EXPECT_EQ(r->start, 1);
}

TEST_F(Loop, AwakeWaitsForTheObjectToBecomeActive) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // The child is active itself, but its parent is not, so Awake is held back. It then runs
    // inside the parent's SetActive call, without a frame.
    EXPECT_EQ(r->awake, 0);
    parent->SetActive(true);
    EXPECT_EQ(r->awake, 1);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Loop, HookExceptionIsLoggedWithPathAndTypeAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* p = GameObject::Create("Root");
    GameObject* c = GameObject::Create("Bad");
    c->transform()->SetParent(p->transform());
    c->AddComponent<Thrower>();
    auto* r = GameObject::Create("Good")->AddComponent<Recorder>();
    engine.RunFrames(3);
    EXPECT_EQ(r->update, 3);
    // One line per throw: the Thrower is still updated after it has thrown, so 3 frames give 3
    // lines, and the Recorder on the other object misses none of its updates.
    EXPECT_EQ(log.Count("Exception in Update of Thrower on /Root/Bad: boom"), 3);
}

TEST_F(Loop, DestructionHappensAtTheEndOfTheFrameAndRefsReadEmpty) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // The plain pointers dangle once the object is gone, so the checks after that go through the
    // Refs.
    Ref<GameObject> ref = go;
    Ref<Recorder> rref = r;
    engine.RunFrames(1);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Journal().back(), "r.OnDestroy");
    // A new object may reuse the slot: the old handle must still read empty.
    GameObject* again = GameObject::Create("B");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(Loop, DelayedDestructionRunsInScaledTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref = go;
    Destroy(go, 1.0f);
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    engine.RunSeconds(2);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    // Scaled time so far is 0.5 s, as the 2 s at scale 0 add nothing. Another 0.6 s makes 1.1 s
    // and passes the delay of 1 s.
    engine.RunSeconds(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(Loop, DestroyingAParentTakesItsChildren) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    auto* r = c->AddComponent<Recorder>();
    Ref<Recorder> rr = r;
    Destroy(p);
    engine.RunFrames(1);
    EXPECT_FALSE(rr);
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 0u);
}

TEST_F(Loop, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    engine.RunFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Loop, LookUpsByTypeTagAndChildName) {
    GameObject* a = GameObject::Create("A");
    a->tag = "Player";
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(a->transform());
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    // Looking up a child through its parent's transform reaches inactive objects, unlike the
    // scene-wide look-up by name below.
    EXPECT_EQ(a->transform()->Find("Hidden"), hidden->transform());
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(GameObject::Find("/A"), a);
}

TEST_F(Loop, SetParentKeepsTheWorldPlace) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* c = GameObject::Create("C");
    c->transform()->SetPosition({10, 0, 5});
    c->transform()->SetParent(p->transform(), true);
    EXPECT_NEAR(c->transform()->position().z, 5, 1e-4f);
    // P is turned so that its right points along world -z. C stands 5 along world +z from P, which
    // is -5 along P's right.
    EXPECT_NEAR(c->transform()->localPosition().x, -5, 1e-4f);  // forward of P is +x
    c->transform()->SetParent(p->transform(), true);
    // With false the local values are kept instead: local x of -5 becomes world x of -5, so the
    // child moves. Setting the same parent again just before must not have changed them.
    c->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(c->transform()->position().x, -5, 1e-4f);
}

TEST_F(Loop, MessagesReachEveryComponentThatHasTheOperation) {
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Service>();
    EXPECT_TRUE(go->SendMessage("Bump"));
    EXPECT_TRUE(go->SendMessage("Add", Arg::Int(4)));
    EXPECT_FALSE(go->SendMessage("Missing"));
    // Bump adds 1 and Add adds 4 to a value that starts at 0. The names are those Service lists in
    // Reflect.
    EXPECT_EQ(s->value, 5);
    Service::instance.Reset();
}
