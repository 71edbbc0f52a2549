// The rider on the police bike: seated and pinned to grips and footrests, thrown off by a crash at
// speed, back in the saddle after the rest time.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bike/BikeAnimation.h"
#include "tests/bike/TestTrack.h"

namespace sc::test {
namespace {

class RiderTest : public TestTrack {
protected:
    void SetUp() override {
        TestTrack::SetUp();
        if (HasFatalFailure()) return;
        rider = bikeObject->GetComponent<BikeAnimation>();
        ASSERT_TRUE(rider && rider->player && rider->eventPoint && rider->crashSound);
        anim = rider->player->gameObject()->GetComponent<Animator>();
        ASSERT_TRUE(anim);
        ASSERT_EQ(rider->animator.Get(), anim);
        Seconds(1.0f);  // settled on the springs
    }
    // Sets the bike going straight ahead at a given speed (bike units: m/s × 2.7).
    void Launch(Vector3 at, float atSpeed) {
        Place(at);
        Frames(1);
        body->SetVelocity(bikeObject->transform()->forward() * (atSpeed / 2.7f));
    }
    Transform* Seat() const { return bike->bikeSetting.MainBody.Get(); }
    bool Seated() const { return rider->player->parent() == Seat(); }
    std::vector<Rigidbody*> Limbs() const {
        return rider->player->gameObject()->GetComponentsInChildren<Rigidbody>(true);
    }
    float Gap(AvatarIKGoal g, const Ref<Transform>& target) const {
        const Transform* end = g == AvatarIKGoal::RightHand   ? anim->handR.Get()
                               : g == AvatarIKGoal::LeftHand  ? anim->handL.Get()
                               : g == AvatarIKGoal::RightFoot ? anim->footR.Get()
                                                              : anim->footL.Get();
        return Vector3::Distance(end->position(), target->position());
    }
    float FromAnimation(AvatarIKGoal g, Transform* end) const {
        return Vector3::Distance(end->position(), anim->AnimatedPosition(g));
    }

    BikeAnimation* rider = nullptr;
    Animator* anim = nullptr;
};

// ---- seated -----------------------------------------------------------------------------------

TEST_F(RiderTest, SeatedRiderSitsInTheSaddleWithLimbsKinematicAndUntouchable) {
    EXPECT_TRUE(Seated());
    EXPECT_EQ(rider->player->localPosition(), rider->myPosition);
    EXPECT_TRUE(anim->enabled());
    EXPECT_FALSE(bike->crash);
    ASSERT_GE(Limbs().size(), 11u);
    for (Rigidbody* rb : Limbs()) EXPECT_TRUE(rb->isKinematic) << rb->gameObject()->name;
    for (Collider* c : rider->player->gameObject()->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(c->enabled()) << c->gameObject()->name;
    EXPECT_EQ(bike->bikeSetting.bikerMan.Get(), anim->torso.Get());  // the crash camera watches the body
}

TEST_F(RiderTest, RidingAboveThirtyPinsBothHandsAndFeetAndFeedsTheController) {
    Throttle(1);
    Seconds(3.0f);
    ASSERT_GT(bike->speed, 30.0f);
    Steering(1);
    Seconds(0.5f);
    EXPECT_LT(Gap(AvatarIKGoal::RightHand, rider->IKPoints.rightHand), 0.01f);
    // leaned deep into the turn the outer arm is at the end of its reach
    EXPECT_LT(Gap(AvatarIKGoal::LeftHand, rider->IKPoints.leftHand), 0.015f);
    EXPECT_LT(Gap(AvatarIKGoal::RightFoot, rider->IKPoints.rightFoot), 0.01f);
    EXPECT_LT(Gap(AvatarIKGoal::LeftFoot, rider->IKPoints.leftFoot), 0.01f);
    EXPECT_LT(Quaternion::Angle(anim->handR->rotation(), rider->IKPoints.rightHand->rotation()), 1.0f);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), rider->speed);
    EXPECT_FLOAT_EQ(rider->speed, bike->speed);
    EXPECT_TRUE(anim->GetBool("grounded"));
    if (bike->speed > 50.0f) {
        EXPECT_FLOAT_EQ(anim->GetFloat("right"), bike->steer);
    } else {
        EXPECT_FLOAT_EQ(anim->GetFloat("right"), rider->steer);
    }
}

TEST_F(RiderTest, BelowThirtyTheLeftFootIsLeftToTheAnimation) {
    ASSERT_LT(bike->speed, 30.0f);
    Frames(2);
    EXPECT_LT(FromAnimation(AvatarIKGoal::LeftFoot, anim->footL.Get()), 1e-4f);
    EXPECT_GT(Gap(AvatarIKGoal::LeftFoot, rider->IKPoints.leftFoot), 0.05f);  // down towards the road
    EXPECT_LT(Gap(AvatarIKGoal::RightFoot, rider->IKPoints.rightFoot), 0.01f);
    EXPECT_LT(Gap(AvatarIKGoal::RightHand, rider->IKPoints.rightHand), 0.01f);
    // leaned deep into the turn the outer arm is at the end of its reach
    EXPECT_LT(Gap(AvatarIKGoal::LeftHand, rider->IKPoints.leftHand), 0.015f);
}

TEST_F(RiderTest, ReversingKeepsOnlyTheLeftHandOnItsGrip) {
    Throttle(-1);
    for (int i = 0; i < 300 && rider->speed > -1.0f; ++i) Frames(1);
    ASSERT_LE(rider->speed, -1.0f);
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), -bike->speed);
    Frames(1);
    // leaned deep into the turn the outer arm is at the end of its reach
    EXPECT_LT(Gap(AvatarIKGoal::LeftHand, rider->IKPoints.leftHand), 0.015f);
    EXPECT_LT(FromAnimation(AvatarIKGoal::RightHand, anim->handR.Get()), 1e-4f);
    EXPECT_LT(FromAnimation(AvatarIKGoal::RightFoot, anim->footR.Get()), 1e-4f);
    EXPECT_LT(FromAnimation(AvatarIKGoal::LeftFoot, anim->footL.Get()), 1e-4f);
}

TEST_F(RiderTest, WithIKOffTheRightHandIsLetGo) {
    rider->ikActive = false;
    Frames(1);
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(anim->GetIKRotationWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_LT(FromAnimation(AvatarIKGoal::RightHand, anim->handR.Get()), 1e-4f);
}

TEST_F(RiderTest, ALossOfGroundShorterThanAFifthOfASecondKeepsTheGroundedPose) {
    Place({0, 12, 40});  // a long drop: count the frames without contact
    int frames = 0;
    while (bike->grounded && frames < 20) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(bike->grounded);
    int airborne = 1;  // this frame already counted down once
    while (rider->grounded && airborne < 40) {
        Frames(1);
        ++airborne;
    }
    // 2 falling by 10 a second: ten frames of 0.02 s, the tenth shows the airborne pose
    EXPECT_EQ(airborne, 10);
    EXPECT_FALSE(anim->GetBool("grounded"));
    EXPECT_FLOAT_EQ(rider->groundedTime, 0.0f);
}

// ---- crash ray --------------------------------------------------------------------------------

// The wall of the test track stands across x = -30, its face at z = 149.5.
struct WallCase {
    float speed;
    bool crashes;
};
class RiderWallTest : public RiderTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(RiderWallTest, AWallHitThrowsTheRiderOffOnlyAboveFifty) {
    const WallCase c = GetParam();
    const uint64_t sounds = rider->crashSound->playCount();
    Launch({-30, 0.9f, 144}, c.speed);
    Seconds(1.0f);
    EXPECT_EQ(bike->crash, c.crashes);
    EXPECT_EQ(Seated(), !c.crashes);
    EXPECT_EQ(anim->enabled(), !c.crashes);
    EXPECT_EQ(rider->crashSound->playCount() - sounds, c.crashes ? 1u : 0u);  // once, however often the ray hits
    if (!c.crashes) return;
    EXPECT_GT(rider->timer, rider->RestTime - 1.0f);
    EXPECT_EQ(rider->player->parent(), nullptr);
    for (Rigidbody* rb : Limbs()) EXPECT_FALSE(rb->isKinematic) << rb->gameObject()->name;
    for (Collider* col : rider->player->gameObject()->GetComponentsInChildren<Collider>(true))
        EXPECT_TRUE(col->enabled()) << col->gameObject()->name;
    // thrown off, the controller gets no parameters
    const float lastSpeed = anim->GetFloat("speed");
    Frames(10);
    EXPECT_EQ(anim->GetFloat("speed"), lastSpeed);
    // thrown against the wall, lying by it, limbs still joined
    Seconds(2.0f);
    const Vector3 pelvis = anim->pelvis->position();
    EXPECT_LT(pelvis.y, 0.6f);
    EXPECT_GT(pelvis.z, 144.0f);
    EXPECT_LT(pelvis.z, 149.6f);
    EXPECT_LT(Vector3::Distance(pelvis, anim->torso->position()), 0.4f);
    EXPECT_LT(Vector3::Distance(anim->lowerLegR->position(), anim->upperLegR->position()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RiderWallTest,
                         ::testing::Values(WallCase{30, false}, WallCase{45, false}, WallCase{58, true},
                                           WallCase{90, true}));

TEST_F(RiderTest, TriggersAndTheBikesOwnPartsInFrontNeverCrash) {
    // a trigger volume across the open road ahead
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({0, 1, 60});
    auto* box = gate->AddComponent<BoxCollider>();
    box->size = {10, 4, 1};
    box->isTrigger = true;
    box->Refresh();
    Launch({0, 0.9f, 50}, 80);
    Seconds(1.0f);
    EXPECT_GT(bikeObject->transform()->position().z, 62.0f);
    EXPECT_FALSE(bike->crash);
    EXPECT_TRUE(Seated());

    // a fairing of the bike itself right in the ray's way
    GameObject* fairing = GameObject::Create("Fairing");
    fairing->layer = bikeObject->layer;
    fairing->transform()->SetParent(bikeObject->transform(), false);
    fairing->transform()->SetLocalPosition(rider->eventPoint->localPosition() + Vector3{0, 0, 0.5f});
    auto* part = fairing->AddComponent<BoxCollider>();
    part->size = {0.3f, 0.3f, 0.3f};
    part->Refresh();
    Launch({0, 0.9f, 200}, 80);
    Frames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rider->eventPoint->position(), rider->CrashRayDirection(), hit, 1.0f));
    EXPECT_EQ(hit.collider, part);
    Throttle(1);
    Seconds(0.3f);
    EXPECT_GT(bike->speed, 50.0f);
    EXPECT_FALSE(bike->crash);
    EXPECT_TRUE(Seated());
}

TEST_F(RiderTest, InTheAirTheRayLooksDownSoANoseFirstLandingOnABlockCrashes) {
    Transform* e = rider->eventPoint.Get();
    EXPECT_LT(Vector3::Angle(rider->CrashRayDirection(), e->forward()), 0.01f);
    // a block whose top the level ray passes over but the lowered one meets
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetPosition({0, 1.5f, 306});
    auto* box = block->AddComponent<BoxCollider>();
    box->size = {6, 4.3f, 2};  // top at 3.65
    box->Refresh();
    bike->bikeSetting.maxWheelie = 0;
    Place({0, 3.1f, 300});  // eventPoint at about 3.8, flying level
    Frames(1);
    body->SetVelocity({0, 0, 25});
    body->SetAngularVelocity({});
    Frames(1);
    ASSERT_FALSE(bike->grounded);
    const Vector3 dir = rider->CrashRayDirection().normalized();
    EXPECT_NEAR(Vector3::Angle(dir, e->forward()), std::atan(0.25f) * 57.29578f, 0.01f);
    EXPECT_LT(Vector3::Dot(dir, e->up()), 0.0f);
    for (int i = 0; i < 15 && !bike->crash; ++i) Frames(1);
    EXPECT_TRUE(bike->crash);
    EXPECT_FALSE(Seated());
}

// ---- recovery ---------------------------------------------------------------------------------

TEST_F(RiderTest, AfterTheRestTimeTheRiderIsReseatedAndTheBikeLiftedUpright) {
    Launch({-30, 0.9f, 144}, 80);
    Seconds(0.5f);
    ASSERT_TRUE(bike->crash);
    // lying on its side, turned, when the time runs out
    int frames = 0;
    while (rider->timer > 0.03f && frames < 400) {
        Frames(1);
        ++frames;
    }
    ASSERT_LE(frames, 400);
    EXPECT_TRUE(bike->crash);
    const Vector3 lying = bikeObject->transform()->position();
    bikeObject->transform()->SetPositionAndRotation({-30, 0.5f, 140}, Quaternion::Euler(0, 30, 80));
    body->SetVelocity({});
    body->SetAngularVelocity({});
    Frames(1);  // brings the timer to 0
    if (rider->timer > 0) Frames(1);
    EXPECT_EQ(rider->timer, 0.0f);
    EXPECT_FALSE(bike->crash);
    EXPECT_TRUE(Seated());
    EXPECT_EQ(rider->player->localPosition(), rider->myPosition);
    EXPECT_TRUE(anim->enabled());
    for (Rigidbody* rb : Limbs()) EXPECT_TRUE(rb->isKinematic) << rb->gameObject()->name;
    EXPECT_LT(Quaternion::Angle(body->rotation(), Quaternion::Euler(0, 30, 0)), 0.5f);
    Frames(1);  // the lift acts in the next physics step
    EXPECT_GT(body->velocity().y, 0.3f);
    (void)lying;
    // seated again, and the ray is armed: the wall throws him once more
    Launch({-30, 0.9f, 144}, 80);
    Seconds(0.5f);
    EXPECT_TRUE(bike->crash);
}

TEST_F(RiderTest, AFurtherHitWhileThrownRestartsTheRestTimeWithoutASecondSound) {
    Launch({-30, 0.9f, 144}, 80);
    Seconds(1.0f);
    ASSERT_TRUE(bike->crash);
    const uint64_t sounds = rider->crashSound->playCount();
    Launch({-30, 0.9f, 144}, 80);
    Seconds(0.5f);
    EXPECT_GT(rider->timer, rider->RestTime - 0.5f);
    EXPECT_EQ(rider->crashSound->playCount(), sounds);
    EXPECT_TRUE(bike->crash);
}

}  // namespace
}  // namespace sc::test
