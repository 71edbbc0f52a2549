// Gangster fighters in the gameplay scene (the container yard's three, with the tests' own wall on
// the mesh): they walk round walls to
// the officer as a group that keeps apart, never fire without a clear line, flinch when hit and fall
// as ragdolls that count once; and the officer's view on foot: crosshair, ammunition, hit marker,
// impacts, tracer, recoil and mouse look.
#include <cmath>

#include "LevelTestSupport.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterBody.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShotEffects.h"
#include "kits/shooter/WeaponHud.h"

using namespace sc;
using namespace sc::test;

namespace {

constexpr const char* kGang = "/Levels/L7/Gangsters/Gangster";

class Fighters : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        WithTestWall("L7");
    }
    // With `hide`, the gangsters of L7 are away until a test brings them back where it wants
    // them, so none has seen the officer yet.
    void StartOnFoot(bool firstChapter, int level, bool hide = false) {
        gm().CurrentChracter = 1;
        fade().Clear();
        Play(firstChapter, level, 1);
        if (hide) Obj("/Levels/L7/Gangsters")->SetActive(false);
        Seconds(6.0f);
        CloseInstruction();
        Click("/HUD/Controls/Riding/BikeExit");
        Seconds(2.5f);
        ASSERT_TRUE(lm().IsEqipedMode);
        ASSERT_TRUE(body()->activeInHierarchy());
    }
    GameObject* body() { return lm().PlayerMain->transform()->Find("FPS Player")->gameObject(); }
    PlayerHealth& health() { return *body()->GetComponent<PlayerHealth>(); }
    GunRack& rack() { return *body()->GetComponent<GunRack>(); }
    FirstPersonController& fpc() { return *body()->GetComponent<FirstPersonController>(); }
    Fighter& fighter(const std::string& path) { return *Obj(path)->GetComponent<Fighter>(); }
    void Walk(Vector3 to) {
        body()->transform()->SetPosition(to);
        Frame(3);
    }
    void Face(Vector3 at) {
        Transform* root = lm().PlayerMain->transform();
        const Vector3 d = at - root->position();
        root->SetRotation(Quaternion::Euler({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
        Frame(2);
    }
    void Pull() {
        Input::PressKey("f");
        Frame();
        Input::ReleaseKey("f");
        Seconds(0.4f);
    }
    // Only these fighters of L7 take part; the others leave.
    void Keep(std::initializer_list<int> which) {
        Obj("/Levels/L7/Gangsters")->SetActive(true);
        for (int i = 1; i <= 3; ++i)
            if (std::find(which.begin(), which.end(), i) == which.end()) Obj(kGang + std::to_string(i))->SetActive(false);
    }
    void Freeze(Fighter& f) { f.runSpeed = f.walkSpeed = f.strafeSpeed = 0; }
};

// `p` given from the wall's middle (ByWall's axes).
bool InsideWall(Vector3 p) { return std::abs(p.x) < 0.2f + 0.3f && std::abs(p.z) < 6.0f; }

}  // namespace

TEST_F(Fighters, TheyWalkRoundTheWallToTheOfficerAndKeepApart) {
    StartOnFoot(true, 7);
    ASSERT_NE(NavWorld::CurrentOrNull(), nullptr);
    ASSERT_TRUE(NavWorld::CurrentOrNull()->HasMesh()) << "the scene's mesh, rebuilt with the wall";
    health().hitPoints = 1e6f;  // this is about their walk, not his health
    // He stands west of the 12-m wall; they start east of it, so the straight line is
    // blocked and the mesh goes round one end (z = ±6).
    Walk(ByWall(-1.5f, 0, 0));
    const Vector3 starts[] = {ByWall(2.3f, 0, -1), ByWall(2.9f, 0, 0.4f), ByWall(3.5f, 0, 1.6f)};
    std::vector<Fighter*> group;
    for (int i = 0; i < 3; ++i) {
        Fighter& f = fighter(kGang + std::to_string(i + 1));
        f.transform()->SetPosition(starts[i]);
        group.push_back(&f);
    }
    Frame(2);
    for (Fighter* f : group) {
        EXPECT_FALSE(f->CanSee(body()->transform())) << "the wall hides him";
        f->Attackinbetween();
    }
    std::vector<float> widest(3, 0);
    std::vector<bool> through(3, false), arrived(3, false);
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        Frame();
        for (int i = 0; i < 3; ++i) {
            const Vector3 p = group[i]->transform()->position() - ByWall(0, 0, 0);
            widest[i] = std::max(widest[i], std::abs(p.z));
            through[i] = through[i] || InsideWall(p);
            const Vector3 him = body()->transform()->position();
            if (p.x < -0.3f && Vector3::Distance(p + ByWall(0, 0, 0), him) < group[i]->stopDistance * 1.5f)
                arrived[i] = true;
            for (int j = i + 1; j < 3; ++j)
                closest = std::min(closest, Vector3::Distance(p, group[j]->transform()->position()));
        }
        if (arrived[0] && arrived[1] && arrived[2]) break;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(group[i]->OnMesh());
        EXPECT_TRUE(arrived[i]) << "on his side of the wall, within fighting distance";
        EXPECT_GT(widest[i], 6.0f) << "round an end of the wall";
        EXPECT_FALSE(through[i]) << "never through it";
    }
    EXPECT_GT(closest, 0.5f) << "the crowd keeps them apart";
}

TEST_F(Fighters, AFighterFiresOnlyWithAClearLineAndAfterItsReactionTime) {
    struct Case {
        const char* what;
        Vector3 officer;  // from the wall (ByWall)
        bool fires;
    } cases[] = {
        {"behind the wall", {-1.5f, 0, 2}, false},
        {"in the open", {2.3f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnFoot(true, 7, true);
        health().hitPoints = 1e6f;
        Walk(ByWall(c.officer.x, c.officer.y, c.officer.z));
        Keep({1});
        Fighter& f = fighter(std::string(kGang) + "1");
        Freeze(f);  // it may not walk round to him
        f.transform()->SetPosition(ByWall(2.3f, 0, 9));
        Frame();
        ASSERT_EQ(f.shotsFired, 0);
        f.Attackinbetween();
        Seconds(f.reactionTime - 0.1f);
        EXPECT_EQ(f.shotsFired, 0) << "not before its reaction time";
        Seconds(6.0f);
        if (c.fires) {
            EXPECT_GE(f.shotsFired, 2);
        } else {
            EXPECT_EQ(f.shotsFired, 0);
            EXPECT_FLOAT_EQ(health().hitPoints, 1e6f);
        }
    }
}

TEST_F(Fighters, AKilledFighterFallsAsARagdollAndCountsOnce) {
    StartOnFoot(true, 7);
    Keep({1, 2});
    Fighter& f = fighter(std::string(kGang) + "1");
    FighterHealth& h = *f.gameObject()->GetComponent<FighterHealth>();
    FighterBody& b = *f.gameObject()->GetComponent<FighterBody>();
    Freeze(f);
    Freeze(fighter(std::string(kGang) + "2"));
    health().hitPoints = 1e6f;
    const Vector3 at = f.transform()->position();
    Walk({at.x, at.y, at.z - 7});
    EXPECT_NEAR(b.PelvisHeight(), 0.95f, 0.05f) << "standing";
    EXPECT_TRUE(b.limbs().empty());
    const int before = lm().Objectives;
    Face(at);
    Input::PressKey("f");
    Frame();
    Input::ReleaseKey("f");
    ASSERT_LT(h.hitPoints, 100);
    EXPECT_FALSE(h.dead);
    Frame();
    EXPECT_GT(b.flinchLeft(), 0) << "a hit jerks it back";
    Seconds(0.4f);
    for (int i = 0; i < 6 && !h.dead; ++i) {
        Face(f.transform()->position());
        Pull();
    }
    ASSERT_TRUE(h.dead);
    EXPECT_EQ(lm().Objectives, before - 1);
    EXPECT_TRUE(b.ragdoll);
    ASSERT_EQ(b.limbs().size(), 11u);
    for (Rigidbody* limb : b.limbs()) {
        EXPECT_FALSE(limb->isKinematic) << limb->gameObject()->name;
        EXPECT_EQ(limb->transform()->parent(), f.transform()) << "flat under the fighter";
    }
    EXPECT_FALSE(f.gameObject()->GetComponent<CapsuleCollider>()->enabled());
    Seconds(0.1f);
    int holding = 0;
    for (Rigidbody* limb : b.limbs())
        if (auto* j = limb->gameObject()->GetComponent<CharacterJoint>(); j && j->Holding()) ++holding;
    EXPECT_EQ(holding, 10) << "every limb jointed to the one it hung from";
    Seconds(2.5f);
    EXPECT_TRUE(h.fallen());
    EXPECT_LT(b.PelvisHeight(), 0.45f) << "lying on the ground";
    EXPECT_GT(b.PelvisHeight(), -0.3f) << "not through it";
    // More bullets into the body and a second death: still one kill.
    Face(b.pelvis.Get()->position());
    Pull();
    h.Die();
    Frame();
    EXPECT_EQ(lm().Objectives, before - 1);
}

TEST_F(Fighters, TheOnFootViewShowsAmmunitionCrosshairHitMarkerAndImpacts) {
    StartOnFoot(true, 7);
    Keep({1});
    Fighter& f = fighter(std::string(kGang) + "1");
    Freeze(f);
    f.reactionTime = 100;  // it does not shoot back here
    health().hitPoints = 1e6f;
    auto& hud = *Obj("/HUD/Display/Weapon")->GetComponent<WeaponHud>();
    auto& fx = *body()->GetComponent<ShotEffects>();
    Text& ammo = *Obj("/HUD/Display/Weapon/Ammo/Text")->GetComponent<Text>();
    Gun& gun = *rack().Current();
    Frame();
    EXPECT_TRUE(Shown("/HUD/Display/Weapon/Crosshair"));
    EXPECT_TRUE(Shown("/HUD/Display/Weapon/Ammo/Text"));
    EXPECT_FALSE(Shown("/HUD/Display/Weapon/HitMarker"));
    const int mag = gun.bulletsLeft, reserve = gun.ammo;
    EXPECT_EQ(ammo.text, std::to_string(mag) + " / " + std::to_string(reserve));

    // At the wall: sparks and a mark on it, no hit marker; the tracer and the kick show at once.
    Walk(ByWall(-1.5f, 0, 0));
    Face(ByWall(4.3f, 1.5f, 0));
    Input::PressKey("f");
    Frame();
    Input::ReleaseKey("f");
    EXPECT_TRUE(fx.tracer()->activeSelf());
    EXPECT_GT(fpc().recoil(), 0);
    EXPECT_EQ(fx.sparks, 1);
    EXPECT_FALSE(hud.hitMarkerShown());
    int marks = 0;
    for (auto& m : fx.marks())
        if (m.Get() && m->activeSelf()) {
            ++marks;
            EXPECT_NEAR(m->transform()->position().x, ByWall(-0.2f, 0, 0).x, 0.05f) << "on the wall's face";
        }
    EXPECT_EQ(marks, 1);
    Seconds(0.5f);
    EXPECT_FALSE(fx.tracer()->activeSelf());
    EXPECT_FLOAT_EQ(fpc().recoil(), 0) << "the eyes settle back";
    EXPECT_EQ(ammo.text, std::to_string(mag - 1) + " / " + std::to_string(reserve));

    // At the wall's end, closer to its edge than half a mark: sparks, but no mark half off the
    // face, floating in the air beside it.
    const float edge = 6.0f - fx.markSize * 0.1f;
    Walk(ByWall(-1.5f, 0, edge));
    Face(ByWall(4.3f, 1.5f, edge));
    Input::PressKey("f");
    Frame();
    Input::ReleaseKey("f");
    EXPECT_EQ(fx.sparks, 2);
    marks = 0;
    for (auto& m : fx.marks())
        if (m.Get() && m->activeSelf()) {
            ++marks;
            EXPECT_LE(std::abs(m->transform()->position().z - ByWall(0, 0, 0).z) + fx.markSize * 0.5f, 6.0f)
                << "wholly on the face";
        }
    EXPECT_EQ(marks, 1);
    Seconds(0.5f);

    // At the fighter: a puff and the hit marker, which goes again.
    const Vector3 at = f.transform()->position();
    Walk({at.x, at.y, at.z - 6});
    Face(at);
    Input::PressKey("f");
    Frame();
    Input::ReleaseKey("f");
    EXPECT_EQ(fx.puffs, 1);
    EXPECT_TRUE(hud.hitMarkerShown());
    Frame();
    EXPECT_TRUE(Shown("/HUD/Display/Weapon/HitMarker"));
    Seconds(0.4f);
    EXPECT_FALSE(Shown("/HUD/Display/Weapon/HitMarker"));

    // Riding (his body hidden), none of it shows.
    lm().PlayerMain->SetActive(false);
    Frame();
    EXPECT_FALSE(Shown("/HUD/Display/Weapon/Crosshair"));
    EXPECT_FALSE(Shown("/HUD/Display/Weapon/Ammo/Text"));
}

TEST_F(Fighters, TheMouseLooksOnFootAndIsLetGoWhenPaused) {
    StartOnFoot(true, 7);
    Keep({});
    FirstPersonController& c = fpc();
    Frame();
    EXPECT_TRUE(Input::MouseLookRequested());
    struct Case {
        bool invert;
        float dx, dy;
    } cases[] = {{false, 100, 40}, {true, -50, 40}};
    for (const Case& m : cases) {
        SCOPED_TRACE(m.invert);
        c.InvertMouseY = m.invert;
        const float yaw = c.yaw(), pitch = c.pitch;
        Input::AddMouseMotion(m.dx, m.dy);
        Frame();
        float turned = c.yaw() - yaw;
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        EXPECT_NEAR(turned, m.dx * c.MouseSensitivity, 0.05f);
        EXPECT_NEAR(c.pitch - pitch, m.dy * c.MouseSensitivity * (m.invert ? -1 : 1), 0.05f);
        Seconds(0.2f);
        EXPECT_NEAR(lm().PlayerMain->transform()->eulerAngles().y, c.yaw(), 0.05f) << "the body turned with it";
    }
    lm().PauseGame();
    Frame();
    EXPECT_FALSE(Input::MouseLookRequested()) << "paused, the pointer is free";
}

TEST_F(Fighters, AHurtFighterRunsBehindTheWallOutOfSightAndComesBack) {
    StartOnFoot(true, 7, true);
    health().hitPoints = 1e6f;
    Walk(ByWall(2.3f, 0, -4));  // in the open beside the wall's east face
    Keep({1});
    Fighter& f = fighter(std::string(kGang) + "1");
    f.transform()->SetPosition(ByWall(2.3f, 0, 9));
    Frame();
    f.Attackinbetween();
    Seconds(f.reactionTime + 0.5f);
    ASSERT_TRUE(f.CanSee(body()->transform())) << "the fight starts in the open";
    // Shot down to a third of its hit points: after a moment's thought it makes for cover.
    f.gameObject()->GetComponent<FighterHealth>()->ApplyDamage(70, Vector3::forward(), body()->transform()->position(),
                                                               body()->transform(), true);
    bool tookCover = false, hidden = false;
    for (int i = 0; i < 50 * 6 && !hidden; ++i) {
        Frame();
        if (f.state == FighterState::Cover) {
            tookCover = true;
            hidden = !f.CanSee(body()->transform()) && !InsideWall(f.transform()->position() - ByWall(0, 0, 0));
        }
    }
    EXPECT_TRUE(tookCover);
    EXPECT_TRUE(hidden) << "somewhere the wall hides it from him";
    EXPECT_FALSE(f.gameObject()->GetComponent<FighterHealth>()->dead);
    Seconds(f.coverTime + 3.0f);
    EXPECT_NE(f.state, FighterState::Cover) << "it waits out its time there and fights on";
}
