// The rider's animation controller on a rig made in code: parameters drive the pose, the IK stage
// calls its receivers, and the two-bone solve puts a hand on its goal.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace sc;

namespace {

// The local position and rotation are set after parenting, so they are offsets from the parent
// wherever it stands.
GameObject* Child(GameObject* parent, const char* name, Vector3 local, Quaternion rot = Quaternion::identity()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    g->transform()->SetLocalRotation(rot);
    return g;
}

// Sets goals from a hook, as the bike's rider logic does.
struct Pinner : Component {
    Animator* anim = nullptr;
    AvatarIKGoal goal = AvatarIKGoal::RightHand;
    Vector3 where;
    Quaternion turn = Quaternion::identity();
    float weight = 1;
    bool setGoal = true;
    int calls = 0;
    void OnAnimatorIK(int) override {
        ++calls;
        anim->SetIKPositionWeight(goal, weight);
        anim->SetIKRotationWeight(goal, weight);
        // The weights are written even when the goal is withheld, so a test can have full weight
        // with no goal in that pass.
        if (!setGoal) return;
        anim->SetIKPosition(goal, where);
        anim->SetIKRotation(goal, turn);
    }
};

// A rider with a right arm only, and a Pinner on a separate object that feeds goals during the IK
// stage. SetUp wires the bones by hand, and each test changes the Pinner's fields or the
// parameters, advances frames and reads the transforms back.
class AnimatorRig : public ::testing::Test {
protected:
    void SetUp() override {
        rider = GameObject::Create("Rider");
        // Away from the origin, so mixing up world and rider-local positions would show in the
        // results.
        rider->transform()->SetPosition({2, 1, 3});
        pelvis = Child(rider, "Pelvis", {0, 0, 0});
        torso = Child(rider, "Torso", {0, 0.1f, 0});
        head = Child(rider, "Head", {0, 0.65f, 0});
        // right arm hanging down: shoulder, elbow 0.3 below, hand 0.3 below that
        upper = Child(rider, "UpperArmR", {0.2f, 0.55f, 0});
        // The lower arm is a child of the rider, not of the upper arm. The hierarchy therefore
        // does not hold the elbow at the upper arm's end; the solve has to place it, which is why
        // the bone lengths are checked below.
        lower = Child(rider, "LowerArmR", {0.2f, 0.25f, 0.0f});
        hand = Child(lower, "HandR", {0, -0.3f, 0});
        anim = rider->AddComponent<Animator>();
        anim->pelvis = pelvis->transform();
        anim->torso = torso->transform();
        anim->head = head->transform();
        anim->upperArmR = upper->transform();
        anim->lowerArmR = lower->transform();
        anim->handR = hand->transform();
        pinner = GameObject::Create("Bike")->AddComponent<Pinner>();
        pinner->anim = anim;
        anim->AddIKReceiver(pinner);
    }
    // Each frame is 0.02 s, so 60 of them are 1.2 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    Vector3 Shoulder() const { return upper->transform()->position(); }

    // Built with the fixture, before SetUp runs, so it already exists when the first object is
    // created.
    Engine engine;
    GameObject *rider, *pelvis, *torso, *head, *upper, *lower, *hand;
    Animator* anim;
    Pinner* pinner;
};

TEST_F(AnimatorRig, AtRestAndWithoutParametersTheContentPoseIsKept) {
    // No weight on the goal, so the hand shows the animated pose alone.
    pinner->weight = 0;
    anim->SetBool("grounded", true);
    Frames(3);
    // The rider stands at (2, 1, 3) and the hand hangs at 0.25 - 0.3 = -0.05 from him, which gives
    // (2.2, 0.95, 3).
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), Vector3{2.2f, 0.95f, 3}), 1e-4f);
    EXPECT_LT(Vector3::Distance(head->transform()->position(), Vector3{2, 1.65f, 3}), 1e-4f);
    EXPECT_EQ(anim->GetFloat("speed"), 0.0f);
    EXPECT_FALSE(anim->GetBool("jump"));  // an unset parameter reads false
}

TEST_F(AnimatorRig, ParametersLeanTuckAndLiftTheBody) {
    pinner->weight = 0;
    anim->SetBool("grounded", true);
    anim->SetFloat("right", 1);
    // Brings the pose to its target without running frames, so the checks need not wait for the
    // blends.
    anim->SnapPose();
    // into a right-hand turn the upper body goes right
    EXPECT_GT(head->transform()->position().x, 2.05f);
    anim->SetFloat("right", -1);
    anim->SnapPose();
    EXPECT_LT(head->transform()->position().x, 1.95f);

    anim->SetFloat("right", 0);
    anim->SetFloat("speed", 200);
    anim->SnapPose();
    EXPECT_GT(head->transform()->position().z, 3.1f);  // tucked forward over the tank
    EXPECT_FLOAT_EQ(anim->tuckBlend(), 1.0f);
    anim->SetFloat("speed", -200);  // reversing tucks by the size of the speed
    anim->SnapPose();
    EXPECT_FLOAT_EQ(anim->tuckBlend(), 1.0f);

    anim->SetFloat("speed", 0);
    const float seated = pelvis->transform()->position().y;
    anim->SetBool("grounded", false);
    anim->SnapPose();
    EXPECT_NEAR(pelvis->transform()->position().y - seated, anim->airLift, 1e-4f);

    // blends follow over frames, not at once
    anim->SetBool("grounded", true);
    // One frame must leave more than half of the blend, while the 60 after it must bring it almost
    // to zero.
    Frames(1);
    EXPECT_GT(anim->airBlend(), 0.5f);
    Frames(60);
    EXPECT_LT(anim->airBlend(), 0.01f);
}

TEST_F(AnimatorRig, TwoBoneSolveReachesTheGoalKeepsBoneLengthsAndTurnsTheHand) {
    struct Case {
        Vector3 goal;  // rider-local
        float weight;
    };
    // The arm reaches 0.3 + 0.3 = 0.6. From the shoulder's rest place these goals are about 0.45,
    // 0.41 and 0.29 away, so the elbow has to bend for each.
    const Case cases[] = {
        {{0.2f, 0.55f, 0.45f}, 1.0f},  // forward, elbow bent
        {{0.5f, 0.35f, 0.2f}, 1.0f},   // out to the side
        {{0.2f, 0.3f, 0.15f}, 1.0f},   // close in, a tight bend
        {{0.2f, 0.55f, 0.45f}, 0.5f},  // half weight: half way from the animated hand
    };
    for (const Case& c : cases) {
        const Vector3 goal = rider->transform()->TransformPoint(c.goal);
        pinner->where = goal;
        pinner->turn = Quaternion::Euler(0, 0, 90);
        pinner->weight = c.weight;
        Frames(1);
        // The starting point is asked of the animator rather than worked out from the rig:
        // "grounded" is not set here and reads false, so the body is lifted from its rest height.
        // At weight 1 the interpolation gives the goal itself, at 0.5 the midpoint.
        const Vector3 animated = anim->AnimatedPosition(AvatarIKGoal::RightHand);
        const Vector3 expect = Vector3::LerpUnclamped(animated, goal, c.weight);
        EXPECT_LT(Vector3::Distance(hand->transform()->position(), expect), 2e-3f) << c.goal.x << "," << c.goal.y;
        // A solve could put the hand on the goal by pulling the bones apart; these two distances
        // rule that out.
        EXPECT_NEAR(Vector3::Distance(Shoulder(), lower->transform()->position()), 0.3f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(lower->transform()->position(), hand->transform()->position()), 0.3f, 1e-3f);
        // At half weight the hand is not expected to have the full goal rotation, so only full
        // weight is compared.
        if (c.weight == 1.0f) {
            EXPECT_LT(Quaternion::Angle(hand->transform()->rotation(), pinner->turn), 0.5f);
        }
    }
}

TEST_F(AnimatorRig, AGoalOutOfReachStretchesTheArmTowardsIt) {
    // Three metres ahead of the shoulder's rest place, five times the arm's length.
    const Vector3 far = rider->transform()->TransformPoint({0.2f, 0.55f, 3.0f});
    pinner->where = far;
    Frames(1);
    // Taken after the frame, because posing the body moves the shoulder and the direction has to
    // start from where it ended up.
    const Vector3 toGoal = (far - Shoulder()).normalized();
    EXPECT_NEAR(Vector3::Distance(Shoulder(), hand->transform()->position()), 0.6f, 2e-3f);
    // A dot product of 0.999 allows the arm to point about 2.5 degrees off the goal.
    EXPECT_GT(Vector3::Dot((hand->transform()->position() - Shoulder()).normalized(), toGoal), 0.999f);
}

TEST_F(AnimatorRig, AGoalNotSetInAPassIsTheAnimatedPoseAndWeightsPersist) {
    pinner->where = rider->transform()->TransformPoint({0.2f, 0.55f, 0.45f});
    // This pass does set a goal, so the next one would show it if an old goal were carried over.
    Frames(1);
    pinner->setGoal = false;  // weight 1, but no goal this pass
    Frames(1);
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), anim->AnimatedPosition(AvatarIKGoal::RightHand)), 1e-4f);
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    anim->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 3);  // weights are 0 … 1
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
}

TEST_F(AnimatorRig, ADisabledControllerNeitherPosesNorCallsTheIKStage) {
    Frames(1);
    // The count is kept as a baseline, so the later checks do not depend on how many calls the
    // first frame made.
    const int calls = pinner->calls;
    EXPECT_GE(calls, 1);
    anim->SetEnabled(false);
    hand->transform()->SetPosition({9, 9, 9});  // as a ragdoll would move it
    upper->transform()->SetPosition({8, 8, 8});
    // A changed parameter gives the pose a reason to move, so an animator still at work would
    // overwrite the positions set above.
    anim->SetFloat("right", 1);
    Frames(3);
    EXPECT_EQ(pinner->calls, calls);
    EXPECT_EQ(upper->transform()->position(), Vector3(8, 8, 8));
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(pinner->calls, calls + 1);
    // The tolerance is loose because the lean and the lift move the shoulder off its rest place;
    // it only has to be back from (8, 8, 8).
    EXPECT_LT(Vector3::Distance(Shoulder(), rider->transform()->TransformPoint({0.2f, 0.55f, 0})), 0.2f);
}

}  // namespace
