/*
 * Rides a simulated bike with scripted input and checks its control state, lights, sounds, dust,
 * gears and the rider's outfit. Tests on the TestTrack fixture set throttle, steering or buttons,
 * step the simulation, then read the bike's public fields and wheel colliders, so input must be
 * set before the frames that are meant to see it. Ride and the set-up test build their own game
 * instead, because they compare whole runs or need a bike without its parts.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/WheelCollider.h"
#include "game/bike/OfficerLook.h"
#include "tests/bike/TestTrack.h"

namespace sc::test {

TEST_F(TestTrack, TouchModeTakesThrottleBeforeBrakeAndEasesTheSteering) {
    bike->controlMode = ControlMode::touch;
    bike->accelFwd = 0.7f;
    bike->accelBack = -1.0f;
    bike->steerAmount = 1.0f;
    Frames(1);
    // Both directions are pressed, yet accel takes the forward 0.7 unchanged; the -1 counts once
    // accelFwd is back at 0.
    EXPECT_FLOAT_EQ(bike->accel, 0.7f);
    EXPECT_NEAR(bike->steer, 0.07f, 1e-6f);
    bike->accelFwd = 0.0f;
    Frames(4);
    EXPECT_FLOAT_EQ(bike->accel, -1.0f);
    // Steering moves 0.07 a frame towards steerAmount: five frames in all give 5 * 0.07 = 0.35,
    // still well short of the 1.0 asked for.
    EXPECT_NEAR(bike->steer, 0.35f, 1e-5f);
    bike->brake = true;
    bike->shift = true;
    Frames(1);
    EXPECT_TRUE(bike->brake);  // kept as the on-screen buttons left them
    EXPECT_TRUE(bike->shift);
}

TEST_F(TestTrack, InputsAreZeroWhileCrashedOrWithoutControl) {
    Throttle(1);
    Steering(1);
    HandBrake(true);
    Boost(true);
    Seconds(0.5f);
    // Shows that the inputs had taken hold first; otherwise the zeros after the crash would also
    // pass on a bike that never responded.
    EXPECT_GT(bike->accel, 0.5f);
    EXPECT_TRUE(bike->brake);
    HoldCrash(true);
    Frames(1);
    EXPECT_EQ(bike->accel, 0.0f);
    EXPECT_EQ(bike->steer, 0.0f);
    EXPECT_FALSE(bike->brake);
    EXPECT_FALSE(bike->shift);
    // crashed: no roll lock, physics wheels off, wheel colliders on; with neither physics wheel
    // reporting ground the airborne rules move the centre of mass up
    EXPECT_EQ(body->constraints, 0);
    EXPECT_EQ(body->centerOfMass(), Vector3(0, 0.2f, 0));
    EXPECT_FALSE(bike->wheels[0].collider->enabled());
    EXPECT_TRUE(bike->wheels[0].wheel->gameObject()->GetComponent<Collider>()->enabled());
    HoldCrash(false);
    // Ending the crash and taking control away before the same frame separates the two causes:
    // inputs stay zero, but the wheel colliders swap back, so that swap follows the crash and not
    // the control.
    bike->activeControl = false;
    Frames(1);
    EXPECT_EQ(bike->accel, 0.0f);
    EXPECT_FALSE(bike->brake);
    EXPECT_TRUE(bike->wheels[0].collider->enabled());
    EXPECT_FALSE(bike->wheels[0].wheel->gameObject()->GetComponent<Collider>()->enabled());
}

TEST_F(TestTrack, BrakeLightsGlowWhenStoppedOrBraking) {
    Light* light = bike->bikeLights.brakeLights[0].Get();
    ASSERT_TRUE(light);
    Seconds(2.0f);  // settles on its springs first
    EXPECT_NEAR(light->intensity, 8.0f, 0.1f);
    Throttle(1);
    Seconds(2.0f);
    EXPECT_LT(light->intensity, 0.01f);
    Throttle(-1);
    Frames(10);
    // The light closes a tenth of its gap to 8 each frame, so from near dark ten frames give 8 *
    // (1 - 0.9^10), about 5.2.
    EXPECT_NEAR(light->intensity, 8.0f * (1 - std::pow(0.9f, 10.0f)), 0.5f);
}

TEST_F(TestTrack, HittingTheWallPlaysTheCollisionSound) {
    AudioSource* crash = bike->bikeSounds.lowCrash.Get();
    ASSERT_TRUE(crash);
    Place({-30, 0.9f, 135});
    Seconds(1.0f);
    // Counted after the bike has settled, so a sound from being placed cannot pass for the wall
    // hit.
    const uint64_t before = crash->playCount();
    Throttle(1);
    Seconds(3.0f);
    EXPECT_GT(crash->playCount(), before);
    EXPECT_LT(bikeObject->transform()->position().z, 150.0f);  // the wall held
}

TEST_F(TestTrack, DirtThrowsDustWithItsColourAndRollingSound) {
    Place({-30, 0.95f, 32});
    Seconds(0.5f);
    Throttle(0.6f);
    Seconds(1.5f);
    ASSERT_GT(bike->speed, 5.0f);
    GameObject* p = bike->Particle[1].Get();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "WheelParticle");
    EXPECT_EQ(p->transform()->parent(), bikeObject->transform());
    EXPECT_TRUE(bike->Particle[0]);
    EXPECT_FALSE(bike->Particle[2]);
    ParticleSystem* ps = p->GetComponent<ParticleSystem>();
    AudioSource* audio = p->GetComponent<AudioSource>();
    ASSERT_TRUE(ps && audio);
    const HitGround& dirt = bike->bikeSetting.hitGround[1];
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->startColor, dirt.brakeColor);
    EXPECT_EQ(audio->volume, 0.5f);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(audio->clip, dirt.groundSound);
    // back on the road (no dust there): the effect fades out
    Place({0, 0.9f, 200});
    Throttle(0.3f);
    Seconds(1.0f);
    EXPECT_FALSE(ps->isEmitting());
    // The volume fades over several frames rather than cutting out, so a second later the test
    // asks for nearly silent, not exactly 0.
    EXPECT_LT(audio->volume, 0.1f);
}

TEST_F(TestTrack, EngineSoundStaysWithinItsLayers) {
    AudioSource* low = bike->bikeSounds.LowEngine.Get();
    AudioSource* high = bike->bikeSounds.HighEngine.Get();
    AudioSource* idle = bike->bikeSounds.IdleEngine.Get();
    ASSERT_TRUE(low && high && idle);
    low->volume = 0.9f;  // a loud start from the scene only falls
    Throttle(1);
    bool pulled = false;
    for (int i = 0; i < 50 * 10; ++i) {
        Frames(1);
        // The first 51 frames, about a second, are left out to let the low layer fall from 0.9 to
        // its 0.1 ceiling.
        if (i > 50) {
            ASSERT_LE(high->volume, 0.2f + 1e-6f);
            ASSERT_LE(low->volume, 0.1f + 1e-6f);
        }
        if (bike->currentGear > 0 && bike->Pitch > 1) {
            EXPECT_EQ(high->pitch, bike->Pitch);
            // Remembers that the high layer was loud at least once, since the upper bounds alone
            // would also pass on a silent engine.
            pulled = pulled || high->volume > 0.15f;
        }
        EXPECT_EQ(idle->pitch, 1.0f);
    }
    EXPECT_TRUE(pulled);
    EXPECT_TRUE(low->isPlaying() && high->isPlaying() && idle->isPlaying());
}

TEST_F(TestTrack, SpeedLimitCutsTheDriveAndBrakesWith2000) {
    bike->bikeSetting.LimitForwardSpeed = 80;
    Throttle(1);
    float top = 0;
    bool limited = false;
    for (int i = 0; i < 50 * 15; ++i) {
        Frames(1);
        top = std::max(top, bike->speed);
        // Full brake torque and no drive must appear in the same frame at or above the limit;
        // either alone would not show the limiter at work.
        if (bike->speed >= 80 && bike->wheels[1].collider->brakeTorque == 2000 &&
            bike->wheels[1].collider->motorTorque == 0)
            limited = true;
    }
    EXPECT_TRUE(limited);
    EXPECT_LT(top, 84.0f);
}

TEST_F(TestTrack, AutomaticGearOneRollingBackKeepsGearOneAndBrakes) {
    Throttle(1);
    Seconds(0.5f);
    Throttle(0);
    Seconds(0.3f);
    // Gear 1 has to be engaged before the push, or the later check would not show that it was
    // kept.
    ASSERT_EQ(bike->currentGear, 1);
    body->SetVelocity(bikeObject->transform()->forward() * -2.0f);  // pushed backwards at speed ≥ 1
    Throttle(-1);
    Frames(3);
    EXPECT_EQ(bike->currentGear, 1);
    EXPECT_EQ(bike->wheels[1].collider->brakeTorque, bike->bikeSetting.brakePower);
}

namespace {
// A fixed ride; returns where it ends.
std::vector<float> Ride(bool withEffects) {
    // Local to the call, so each ride gets a track of its own, torn down on return before the next
    // ride begins.
    TestTrackRun track;
    // An empty result marks a track that failed to build; the caller's size check catches it,
    // since two empty rides would compare equal.
    if (!track.ok()) return {};
    Engine& engine = track.game.engine();
    BikeControl* bike = track.bike;
    if (!withEffects) {
        // Effects are stripped before the first ridden frame, so the two kinds of ride differ in
        // them from the start.
        bike->bikeLights.brakeLights.clear();
        bike->bikeParticles.brakeParticleTemplate.Reset();
        Destroy(GameObject::Find("/Skidmarks"));
    }
    Input::SetAxis("Vertical", 1);
    // 150 frames of 0.02 s are 3 s straight ahead, followed by 2 s turning with Jump held and 2 s
    // with nothing pressed.
    for (int i = 0; i < 150; ++i) engine.Frame(0.02f);
    Input::SetAxis("Horizontal", 0.6f);
    Input::PressButton("Jump");
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
    Input::ReleaseAll();
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
    const Vector3 p = bike->transform()->position();
    const Vector3 v = bike->myBody->velocity();
    return {p.x, p.y, p.z, v.x, v.y, v.z, bike->motorRPM, bike->slip, static_cast<float>(bike->currentGear)};
}
}  // namespace

TEST(BikeRide, EffectsDoNotChangeThePhysicsAndRunsRepeat) {
    const std::vector<float> a = Ride(true);
    const std::vector<float> b = Ride(true);
    const std::vector<float> c = Ride(false);
    ASSERT_EQ(a.size(), 9u);
    // The floats are compared without tolerance, so even a tiny drift built up over the 350 frames
    // fails.
    EXPECT_EQ(a, b);  // same inputs, same ride
    EXPECT_EQ(a, c);  // lights, dust and skid marks are for show
}

TEST(BikeSetUp, MissingPartsAreReportedAndTheBikeStaysParked) {
    GameHarness game;
    Engine& engine = game.engine();
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](const LogLine& l) { lines.push_back(l.text); });
    GameObject* go = GameObject::Create("Broken");
    go->AddComponent<Rigidbody>();
    BikeControl* bike = go->AddComponent<BikeControl>();
    // The sink writes into a local vector by reference, so it is removed once the component is
    // added; what it caught by then is the set-up report.
    Log::RemoveSink(sink);
    EXPECT_FALSE(bike->ready());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("/Broken"), std::string::npos);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);  // and nothing breaks
    EXPECT_TRUE(bike->wheels.empty());
}

}  // namespace sc::test

namespace sc::test {

TEST_F(TestTrack, HiddenAndShownAgainTheBikeKeepsItsStateAndRides) {
    Throttle(1);
    Seconds(2.0f);
    const int gear = bike->currentGear;
    const size_t children = bikeObject->transform()->childCount();
    Throttle(0);
    bikeObject->SetActive(false);
    Seconds(1.0f);
    EXPECT_EQ(bike->currentGear, gear);
    bikeObject->SetActive(true);
    EXPECT_EQ(bikeObject->transform()->childCount(), children);  // no second set of physics wheels
    Seconds(2.0f);
    EXPECT_TRUE(bike->wheels[0].collider->isGrounded());
    EXPECT_TRUE(bike->wheels[1].collider->isGrounded());
    EXPECT_GT(bikeObject->transform()->position().y, 0.5f);  // still on its wheels, not in the road
    Throttle(1);
    Seconds(2.0f);
    EXPECT_GT(bike->speed, 15.0f);
}

TEST_F(TestTrack, EachOfficerRidesInHisOwnOutfitAndBuild) {
    OfficerLook* look = FindObjectOfType<OfficerLook>();
    ASSERT_TRUE(look);
    ASSERT_EQ(look->outfits.size(), 3u) << "one outfit per officer of the character screen";
    ASSERT_FALSE(look->parts.empty());
    MeshRenderer* jacket = look->parts[0].renderer.Get();
    ASSERT_TRUE(jacket);
    ASSERT_EQ(look->parts[0].role, "jacket");
    // Read before this test's first Dress call. Each later width is expected as this times the
    // outfit's build, so builds must not multiply up from one officer to the next.
    const Vector3 rest = jacket->transform()->localScale();  // officer 1 is of the content's build
    std::vector<Color> jackets;
    for (int n = 1; n <= 3; ++n) {
        look->Dress(n);
        // Officers count from 1 and outfits from 0, so officer 3 wears outfits[2].
        EXPECT_EQ(jacket->color, look->outfits[static_cast<size_t>(n - 1)].jacket) << n;
        EXPECT_NEAR(jacket->transform()->localScale().x, rest.x * look->outfits[static_cast<size_t>(n - 1)].build, 1e-5f);
        EXPECT_EQ(jacket->transform()->localScale().y, rest.y) << "the build widens, it does not stretch";
        jackets.push_back(jacket->color);
    }
    EXPECT_NE(jackets[0], jackets[2]);
    // each officer wears his own helmet and kit, not the others'
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The loop above ended on officer 3, so going back to 1 also requires hidden pieces to
        // reappear.
        look->Dress(n);
        int own = 0, helmets = 0;
        for (const OfficerPart& p : look->parts) {
            // Pieces with officer 0 belong to no single officer, so their visibility is not
            // checked here.
            if (p.officer == 0 || !p.renderer) continue;
            GameObject* part = p.renderer->gameObject();
            EXPECT_EQ(part->activeInHierarchy(), p.officer == n) << part->name;
            if (p.officer != n) continue;
            ++own;
            // The comparison adds 1 or 0, counting the pieces that hang directly under Head.
            helmets += part->transform()->parent()->gameObject()->name == "Head";
        }
        EXPECT_GE(own, 3) << "pieces of his own";
        EXPECT_GE(helmets, 2) << "a helmet of his own";
    }
    look->Dress(9);  // no such officer: the last look stays
    EXPECT_EQ(look->shown, 3);
    EXPECT_EQ(jacket->color, jackets[2]);
}

}  // namespace sc::test
