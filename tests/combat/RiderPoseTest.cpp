// A quad rider's limbs pinned to the quad's markers in each IK pass.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/combat/GangstaerAtvAnimation.h"
#include "tests/support/GameHarness.h"

using namespace sc;

namespace {
class RiderPose : public ::testing::Test {
protected:
    void SetUp() override {
        rider = GameObject::Create("Rider");
        anim = rider->AddComponent<Animator>();
        pose = rider->AddComponent<GangstaerAtvAnimation>();
        // The animator is already on the rider, and this one frame lets the pose start and pick it
        // up before a test calls OnAnimatorIK by hand.
        engine->RunFrames(1, 1.0f / 60);
        for (const char* n : {"Grip", "FootL"}) markers.push_back(GameObject::Create(n)->transform());
        markers[0]->SetPositionAndRotation({0.3f, 1.1f, 0.6f}, Quaternion::Euler({0, 30, 0}));
        markers[1]->SetPosition({-0.25f, 0.4f, 0.1f});
    }
    // Declared before engine, whose initialiser reads it; members are set up in the order they are
    // declared.
    test::GameHarness game;
    Engine* engine = &game.engine();
    GameObject* rider = nullptr;
    Animator* anim = nullptr;
    GangstaerAtvAnimation* pose = nullptr;
    std::vector<Transform*> markers;
};
}  // namespace

TEST_F(RiderPose, PinnedLimbsFollowTheirMarkersAndAnEmptyOneKeepsFullWeight) {
    ASSERT_EQ(pose->animator.Get(), anim) << "taken from its own object at start";
    pose->ikActive = true;
    // Only two of the four limbs get a marker, so one pass shows both sides: the weights go to 1
    // for all four, while the goal moves only where there is a marker.
    pose->IKPoints.rightHand.Reset(markers[0]);
    pose->IKPoints.leftFoot.Reset(markers[1]);
    const Vector3 leftHandBefore = anim->GetIKPosition(AvatarIKGoal::LeftHand);
    pose->OnAnimatorIK(0);
    for (AvatarIKGoal g :
         {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
        EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(g), 1);
        EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(g), 1);
    }
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), markers[0]->position());
    // Compared by angle, since two quaternions can differ in rounding or in sign and still be the
    // same rotation.
    EXPECT_LT(Quaternion::Angle(anim->GetIKRotation(AvatarIKGoal::RightHand), markers[0]->rotation()), 0.01f);
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::LeftFoot), markers[1]->position());
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::LeftHand), leftHandBefore) << "no marker, no new goal";
    // The quad moves on: the next pass follows.
    markers[0]->SetPosition({0.5f, 1.0f, 2.0f});
    pose->OnAnimatorIK(0);
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), markers[0]->position());
}

TEST_F(RiderPose, TurnedOffOnlyTheRightHandIsReleased) {
    pose->ikActive = true;
    // This pass raises the weights to 1 even without markers, so the next one has something to
    // release or to leave alone.
    pose->OnAnimatorIK(0);
    pose->ikActive = false;
    pose->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1) << "left as it was";
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1);
}

TEST_F(RiderPose, WithoutAnAnimatorThePassDoesNothing) {
    // Only the pose's reference is emptied. The Animator stays on the rider, so its weight can
    // still be read and must still be 0.
    pose->animator.Reset(nullptr);
    pose->ikActive = true;
    pose->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
}
