// The enemy helicopter of the second chapter's first level: armed when the officer comes near,
// its gun cycle and what each officer takes from it, the officer's bullets on it, and its fall,
// explosion and the objective counted 3 s later.
#include <algorithm>
#include <cmath>

#include "LevelTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CheckDistance.h"
#include "game/combat/CombatHooks.h"
#include "game/combat/HelicopterHealthScript.h"
#include "kits/minimap/MapMarker.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"
#include "kits/vehicles/PathMover.h"

using namespace sc;
using namespace sc::test;

namespace {

constexpr const char* kCarrier = "/Levels/M1/HeliCarrier";
constexpr const char* kHeli = "/Levels/M1/HeliCarrier/Helicopter";

// The accessors look their objects up by path at each call, so they stay right after a replay of
// the level, but heli() and carrier() need the helicopter still hanging under its carrier.
class Helicopter : public LevelScene {
protected:
    // The officer is chosen before Play so that the level starts with him. The waits let the level
    // open before the instruction is closed, and the dismount finish before the check. A failed
    // ASSERT here returns from this helper only.
    void StartOnFoot(int character = 1) {
        gm().CurrentChracter = character;
        fade().Clear();
        Play(false, 1, 1);
        // Held where it starts: these tests are about its gun, not its flight.
        Obj(kCarrier)->GetComponent<PathMover>()->SetEnabled(false);
        Seconds(6.0f);
        CloseInstruction();
        Click("/HUD/Controls/Riding/BikeExit");
        Seconds(2.5f);
        ASSERT_TRUE(lm().IsEqipedMode);
    }
    GameObject* body() { return lm().PlayerMain->transform()->Find("FPS Player")->gameObject(); }
    PlayerHealth& health() { return *body()->GetComponent<PlayerHealth>(); }
    CheckDistance& carrier() { return *Obj(kCarrier)->GetComponent<CheckDistance>(); }
    HelicopterHealthScript& heli() { return *Obj(kHeli)->GetComponent<HelicopterHealthScript>(); }
    // Puts the officer on foot at a point of the street.
    // The city's street collider under the officer.
    GameObject* StreetUnderHim() {
        RaycastHit hit;
        // Starts 1 m above him and reaches 3 m down, with the mask the guns use, so what it finds
        // is something a bullet can meet too.
        const bool found = Physics::Raycast(body()->transform()->position() + Vector3(0, 1, 0), Vector3::down(), hit, 3,
                                            GunRack::HitMask());
        EXPECT_TRUE(found) << "a street under him";
        return found ? hit.collider->gameObject() : Obj("/City");
    }
    // Sets his position outright, then runs 3 frames so that the distance check can react.
    void Walk(Vector3 to) {
        body()->transform()->SetPosition(to);
        Frame(3);
    }
    // Matches whole log texts and counts since the log was last cleared, so a test that compares
    // the count with its own shots clears the log first.
    std::size_t Lines(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(log_->Lines().begin(), log_->Lines().end(),
                                                      [&](const LogLine& l) { return l.text == text; }));
    }
};

}  // namespace

TEST_F(Helicopter, ComingWithinItsDistanceArmsItAndItTurnsToTheOfficer) {
    StartOnFoot();
    EXPECT_FALSE(carrier().helicopterChase) << "110 m away";
    const Vector3 at = Obj(kCarrier)->transform()->position();
    // One metre beyond Dis along z alone; a height difference can only add to that, so he is out
    // of range however it is measured.
    Walk({at.x, 0, at.z - carrier().Dis - 1});
    EXPECT_FALSE(carrier().helicopterChase);
    Walk({at.x + 10, 0, at.z - carrier().Dis + 15});
    EXPECT_TRUE(carrier().helicopterChase);
    EXPECT_FALSE(carrier().isout) << "second chapter: never caught";
    Frame();
    const Vector3 face = Obj(kHeli)->transform()->forward();
    const Vector3 to = (body()->transform()->position() - Obj(kHeli)->transform()->position()).normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them:
    // above 0.99 means within about 8 degrees.
    EXPECT_GT(Vector3::Dot(face, to), 0.99f);
}

TEST_F(Helicopter, EachOfficerTakesItsOwnDamageAndEveryFiredShotFlashes) {
    for (int character : {1, 2, 3}) {
        SCOPED_TRACE(character);
        StartOnFoot(character);
        const Vector3 at = Obj(kCarrier)->transform()->position();
        Walk({at.x, 0, at.z - 30});
        ASSERT_TRUE(carrier().helicopterChase);
        carrier().CancelInvoke();  // the test pulls the trigger itself
        log_->Clear();
        // At 8 a hit, twenty hits would cost 160.
        health().hitPoints = 1000;  // twenty shots must not kill him, whatever the draws
        int flashes = 0;
        for (int i = 0; i < 20; ++i) {
            // The last flash is put away first, so one seen after the shot belongs to this shot.
            heli().WaitToDestroyFlush();
            carrier().ShootGunHelicopter();
            if (Shown(std::string(kHeli) + "/Gun/Flush")) ++flashes;
        }
        const std::size_t hits = Lines("Hit the Player---->>>>>2");
        // Whether a shot is fired is left to chance, so 4 to 16 of 20 pass, and flashes, log lines
        // and damage are then compared with the number actually drawn.
        EXPECT_GT(hits, 3u) << "about one in two";
        EXPECT_LT(hits, 17u);
        EXPECT_EQ(static_cast<std::size_t>(flashes), hits);
        EXPECT_EQ(Lines("FPS Player------->>>>>>>> Player name"), hits);
        // With 10 hits officer 1 loses 80, officer 2 loses 50 and officer 3 nothing.
        EXPECT_FLOAT_EQ(1000 - health().hitPoints, CheckDistance::HelicopterDamage(character) * hits);
    }
    EXPECT_FLOAT_EQ(CheckDistance::HelicopterDamage(1), 8);
    EXPECT_FLOAT_EQ(CheckDistance::HelicopterDamage(2), 5);
    EXPECT_FLOAT_EQ(CheckDistance::HelicopterDamage(4), 0);
}

TEST_F(Helicopter, AShotThatMeetsSomethingElseStillFlashes) {
    StartOnFoot();
    const Vector3 at = Obj(kCarrier)->transform()->position();
    Walk({at.x, 0, at.z - 30});
    carrier().CancelInvoke();
    carrier().Player.Reset(StreetUnderHim()->transform());  // aim at the street instead
    int flashes = 0;
    for (int i = 0; i < 12; ++i) {
        heli().WaitToDestroyFlush();
        carrier().ShootGunHelicopter();
        if (Shown(std::string(kHeli) + "/Gun/Flush")) ++flashes;
    }
    // Chance still decides each shot, so one flash in twelve is enough; the empty log count and
    // the full 100 points show that none of them hit him.
    EXPECT_GT(flashes, 0);
    EXPECT_EQ(Lines("Hit the Player---->>>>>2"), 0u);
    EXPECT_FLOAT_EQ(health().hitPoints, 100);
}

TEST_F(Helicopter, AfterTheLevelIsLostOneMoreShotAttemptRunsAtMost) {
    StartOnFoot(3);  // takes nothing: the cycle runs on and on
    const Vector3 at = Obj(kCarrier)->transform()->position();
    Walk({at.x, 0, at.z - 30});
    ASSERT_TRUE(carrier().IsInvoking(CheckDistance::kGunCycle));
    // An attempt may already be scheduled at this moment. One period plus 0.1 s lets it come due,
    // and it must not book another.
    gm().GameStatus = GameManager::kLoose;
    Seconds(CheckDistance::kGunPeriod + 0.1f);
    EXPECT_FALSE(carrier().IsInvoking(CheckDistance::kGunCycle));
}

TEST_F(Helicopter, TheOfficersBulletsTake25ForTheTagAnd25ForTheLayer) {
    StartOnFoot();
    GunRack& rack = *body()->GetComponent<GunRack>();
    Gun& gun = *rack.Current();
    // The ray starts 30 short of the helicopter on z and runs 60 forward. This one hit is reused
    // for the three shots below, while only the tag and layer change.
    const Vector3 from = Obj(kHeli)->transform()->position() + Vector3(0, 0, -30);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, Vector3::forward(), hit, 60, GunRack::HitMask()));
    ASSERT_EQ(hit.collider->gameObject(), Obj(kHeli));
    EXPECT_TRUE(CombatHooks::BulletHit(hit, Vector3::forward(), gun));
    EXPECT_FLOAT_EQ(heli().helicopterHealth, 150) << "tagged Enemy and on the enemy layer";
    // The first shot took 50 from 200. With layer 0 only the tag still matches, so this one takes
    // 25.
    Obj(kHeli)->layer = 0;
    CombatHooks::BulletHit(hit, Vector3::forward(), gun);
    EXPECT_FLOAT_EQ(heli().helicopterHealth, 125) << "the tag alone";
    Obj(kHeli)->tag = "Untagged";
    Obj(kHeli)->layer = 13;
    CombatHooks::BulletHit(hit, Vector3::forward(), gun);
    EXPECT_FLOAT_EQ(heli().helicopterHealth, 100) << "the layer alone";
    // An "Enemy" object without the script takes nothing and breaks nothing.
    StreetUnderHim()->tag = "Enemy";
    RaycastHit ground;
    ASSERT_TRUE(Physics::Raycast(body()->transform()->position() + Vector3(0, 1, 0), Vector3::down(), ground, 3,
                                 GunRack::HitMask()));
    ASSERT_EQ(ground.collider->gameObject(), StreetUnderHim());
    // The call still reports a hit on the street, and the helicopter's health shows that the
    // damage went nowhere else.
    EXPECT_TRUE(CombatHooks::BulletHit(ground, Vector3::down(), gun));
    EXPECT_FLOAT_EQ(heli().helicopterHealth, 100);
}

TEST_F(Helicopter, ShotDownItFallsExplodesAndCountsThreeSecondsLater) {
    StartOnFoot();
    // The officer shoots it from the street: turned to it and looking up.
    Transform* root = lm().PlayerMain->transform();
    const Vector3 h = Obj(kHeli)->transform()->position();
    Walk({h.x, 0, h.z - 25});
    carrier().CancelInvoke();  // it does not shoot back in this test
    const Vector3 eye = body()->transform()->position() + Vector3(0, 1.6f, 0);
    const Vector3 d = h - eye;
    // Yaw goes on the root and pitch on the controller, both turned from radians into degrees.
    // Looking up is a negative pitch: a target 25 ahead and 25 above the eye gives -45.
    root->SetRotation(Quaternion::Euler({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
    body()->GetComponent<FirstPersonController>()->pitch =
        -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    Frame(2);
    const int before = lm().Objectives;
    EXPECT_EQ(before, 1);
    GunRack& rack = *body()->GetComponent<GunRack>();
    // Each pull is a press of one frame, then 0.4 s of rest. A double hit takes 50, so three bring
    // 200 down to 50 and the helicopter must still be in place after each.
    for (int i = 0; i < 3; ++i) {
        Input::PressKey("f");
        Frame();
        Input::ReleaseKey("f");
        Seconds(0.4f);
        ASSERT_NE(SceneLoader::FindLive(kHeli), nullptr) << "pull " << i << " " << rack.lastHitName;
    }
    EXPECT_EQ(rack.lastHitName, "Helicopter");
    EXPECT_FLOAT_EQ(heli().helicopterHealth, 50) << "three double hits";
    // Kept as a reference because heli() searches under the carrier, and the helicopter leaves
    // that path when it breaks away.
    HelicopterHealthScript& script = heli();
    // The call only lowers the health; the script acts on it in its next frame, so the flag turns
    // true after Frame and not before.
    script.ApplyDamadge(50);  // exactly 0
    EXPECT_FALSE(script.helicopterDestroy) << "noticed in its own frame";
    Frame();
    EXPECT_TRUE(script.helicopterDestroy);
    EXPECT_TRUE(Shown(std::string("/Helicopter/Explosion")));
    EXPECT_NE(Obj("/Helicopter")->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(Obj("/Helicopter")->GetComponent<Rigidbody>()->mass, 500);
    script.ApplyDamadge(25);
    EXPECT_FLOAT_EQ(script.helicopterHealth, 0) << "ignored once it breaks away";
    Frame();
    EXPECT_EQ(SceneLoader::FindLive(kCarrier), nullptr) << "the carrier goes";
    EXPECT_EQ(MapMarker::OnOrAbove(Obj("/Helicopter")), nullptr);
    const float y0 = Obj("/Helicopter")->transform()->position().y;
    // This stays just under the 3 s delay, the next 0.2 s crosses it, and a further 1.0 s passes
    // the 4 s after which the wreck is gone.
    Seconds(2.9f);
    EXPECT_LT(Obj("/Helicopter")->transform()->position().y, y0 - 1) << "it falls";
    EXPECT_EQ(lm().Objectives, before) << "not at the explosion";
    Seconds(0.2f);
    EXPECT_EQ(lm().Objectives, before - 1);
    Seconds(1.0f);
    EXPECT_EQ(SceneLoader::FindLive("/Helicopter"), nullptr) << "removed 4 s after";
    Seconds(1.5f);
    EXPECT_TRUE(Shown("/HUD/LevelComplete") || Shown("/HUD/FinalComplete"));
}
