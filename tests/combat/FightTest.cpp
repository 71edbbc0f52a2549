// The fight on foot in the gameplay scene: the officer's guns against the fixture levels'
// gangsters, kills counted once into the level's objective, the officer's death losing the
// level, the character's damage table and the guns' own rules (ammunition, reload, animations).
#include <cmath>

#include "LevelTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/CombatHooks.h"
#include "kits/minimap/MapMarker.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/HealthDisplay.h"
#include "game/combat/BikeDrop.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"

using namespace sc;
using namespace sc::test;

namespace {

class Fight : public LevelScene {
protected:
    // Starts the level, rides in, gets off and lands on foot; the instruction is closed.
    void StartOnFoot(bool firstChapter, int level, int character = 1) {
        gm().CurrentChracter = character;
        fade().Clear();
        Play(firstChapter, level, 1);
        Seconds(6.0f);  // cut scene, the director's cover, the mount and its uncover
        CloseInstruction();
        // Where the spawner finds no room for the bike, he starts on foot.
        if (lm().CurrentBike->GetComponent<BikeDrop>()->opened) {
            Click("/HUD/Controls/Riding/BikeExit");
            Seconds(2.5f);  // placed beside the bike and landed
            ASSERT_TRUE(lm().IsEqipedMode);
        }
        ASSERT_TRUE(body()->activeInHierarchy());
    }

    GameObject* body() { return lm().PlayerMain->transform()->Find("FPS Player")->gameObject(); }
    PlayerHealth& health() { return *body()->GetComponent<PlayerHealth>(); }
    GunRack& rack() { return *body()->GetComponent<GunRack>(); }
    FighterHealth& fighter(const std::string& path) { return *Obj(path)->GetComponent<FighterHealth>(); }

    // Turns the officer to face a point (heading only, as Q and E turn him).
    void Face(Vector3 at) {
        Transform* root = lm().PlayerMain->transform();
        Vector3 d = at - root->position();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        root->SetRotation(Quaternion::Euler({0, yaw, 0}));
        Frame(2);
    }
    // Pulls the trigger n times with the key, waiting out the gun's rate.
    void Pull(int n) {
        for (int i = 0; i < n; ++i) {
            Input::PressKey("f");
            Frame();
            Input::ReleaseKey("f");
            Seconds(0.4f);
        }
    }
    // Shoots at a fighter until it is dead (at most `most` pulls).
    void ShootDown(const std::string& path, int most = 12) {
        FighterHealth& f = fighter(path);
        for (int i = 0; i < most && !f.dead; ++i) {
            Face(f.transform()->position());
            Pull(1);
        }
        EXPECT_TRUE(f.dead) << path;
    }
};

}  // namespace

TEST_F(Fight, TheGangstersAmongTheContainersAreShotAndTheLevelIsWon) {
    // Two of the yard's three win here, so that one is left to fall in the outcome's wait.
    PatchLevelRecord(7, [](Json& r) { r["Objective"] = 2; });
    SeedSave(100, 7, 1);
    StartOnFoot(true, 7);
    const int carBefore = gm().CarObjectives;
    EXPECT_EQ(lm().Objectives, 2);
    // Into the open strip between the stacks, where two of them stand in sight.
    body()->transform()->SetPosition({-358.0f, 0.12f, 339.0f});
    Frame(3);
    ShootDown("/Levels/L7/Gangsters/Gangster2");
    EXPECT_EQ(lm().Objectives, 1);
    EXPECT_EQ(gm().CarObjectives, carBefore - 1) << "a first-chapter kill counts for the stage too";
    EXPECT_TRUE(log_->Contains("Hit the Enemy---->>>>>"));
    ShootDown("/Levels/L7/Gangsters/Gangster3");
    EXPECT_EQ(lm().Objectives, 0);
    // The third one falling inside the outcome wait is only a check: paid once.
    fighter("/Levels/L7/Gangsters/Gangster1").ApplyDamage(500, Vector3::forward(), {}, nullptr, true);
    Seconds(2.1f);
    EXPECT_TRUE(Shown("/HUD/LevelComplete"));
    EXPECT_FALSE(Shown("/HUD/LevelFailed"));
    Time::SetTimeScale(1);
    EXPECT_EQ(Saved().coins, 2100);
    EXPECT_GT(rack().shots, 0);
}

TEST_F(Fight, AFighterIsCountedOnceAndLosesItsMapMarker) {
    Play(true, 7);
    Frame();
    FighterHealth& f = fighter("/Levels/L7/Gangsters/Gangster1");
    ASSERT_NE(f.gameObject()->GetComponent<MapMarker>(), nullptr);
    const int car = gm().CarObjectives;
    const int before = lm().Objectives;
    f.ApplyDamage(60, Vector3::forward(), {}, nullptr, true);
    EXPECT_FALSE(f.dead) << "60 of 100";
    EXPECT_EQ(lm().Objectives, before);
    f.ApplyDamage(40, Vector3::forward(), {}, nullptr, true);  // exactly 0 left
    EXPECT_TRUE(f.dead);
    EXPECT_EQ(lm().Objectives, before - 1);
    EXPECT_EQ(gm().CarObjectives, car - 1);
    EXPECT_EQ(MapMarker::OnOrBelow(f.gameObject()), nullptr) << "removed at once";
    // Told to die again, hit again: nothing more is counted.
    f.Die();
    f.ApplyDamage(100, Vector3::forward(), {}, nullptr, true);
    Frame();
    EXPECT_EQ(lm().Objectives, before - 1);
    EXPECT_EQ(gm().CarObjectives, car - 1);
    Seconds(1.0f);
    EXPECT_TRUE(f.fallen()) << "the body lies down";
    EXPECT_FALSE(f.gameObject()->GetComponent<CapsuleCollider>()->enabled()) << "no longer in the way of bullets";
    EXPECT_FALSE(f.gameObject()->GetComponent<Fighter>()->enabled());
}

TEST_F(Fight, ASecondChapterKillLeavesTheStageCounterAlone) {
    Play(false, 2);
    Frame();
    gm().CarObjectives = 5;
    const int before = lm().Objectives;
    fighter("/Levels/M2/Gangsters/Gangster1").ApplyDamage(1000, Vector3::forward(), {}, nullptr, true);
    EXPECT_EQ(lm().Objectives, before - 1);
    EXPECT_EQ(gm().CarObjectives, 5);
}

TEST_F(Fight, TheOfficersDeathLosesTheLevelUnlessTheWebPlayerOptionIsSet) {
    StartOnFoot(true, 7);
    health().webPlayer = true;
    health().ApplyDamage(150);
    EXPECT_TRUE(health().dead);
    EXPECT_EQ(gm().GameStatus, "");
    Seconds(2.1f);
    EXPECT_FALSE(Shown("/HUD/LevelFailed"));

    health().webPlayer = false;
    health().dead = false;
    health().hitPoints = 10;
    health().ApplyDamage(9);  // 1 left: alive
    EXPECT_FALSE(health().dead);
    health().ApplyDamage(0.5f);  // below 1
    EXPECT_TRUE(health().dead);
    EXPECT_EQ(gm().GameStatus, GameManager::kLoose);
    EXPECT_TRUE(Shown("/HUD/Display/DeathOverlay"));
    Seconds(2.1f);
    EXPECT_TRUE(Shown("/HUD/LevelFailed"));
    EXPECT_FALSE(Shown("/HUD/LevelComplete"));
}

TEST_F(Fight, FightersShotsHurtByTheCharacterChosen) {
    struct Case {
        int character;
        int layer;
        float expected;  // of a 30-point shot
    } cases[] = {{1, 11, 30}, {2, 11, 20}, {3, 11, 0}, {4, 11, 0}, {3, 20, 30}, {2, 20, 30}};
    Play(true, 7);
    Frame();
    GameObject* b = body();
    Fighter& shooter = *Obj("/Levels/L7/Gangsters/Gangster1")->GetComponent<Fighter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "character " << c.character << ", layer " << c.layer);
        gm().CurrentChracter = c.character;
        b->layer = c.layer;
        PlayerHealth& h = *b->GetComponent<PlayerHealth>();
        h.hitPoints = 100;
        RaycastHit hit;
        hit.collider = b->GetComponent<CapsuleCollider>();
        EXPECT_TRUE(CombatHooks::FighterShot(hit, 30, shooter));
        EXPECT_NEAR(100 - h.hitPoints, c.expected, 1e-4);
    }
    b->layer = 11;
}

TEST_F(Fight, AFightersShotTakesBetweenItsDamageAndTwiceThat) {
    StartOnFoot(true, 7);
    Fighter& f = *Obj("/Levels/L7/Gangsters/Gangster1")->GetComponent<Fighter>();
    // Only this one fights: the others stand aside.
    Obj("/Levels/L7/Gangsters/Gangster2")->SetActive(false);
    Obj("/Levels/L7/Gangsters/Gangster3")->SetActive(false);
    f.inaccuracy = 0;
    f.aimErrorPerMetre = 0;
    f.damage = 5;
    // In the alley in front of him, with nothing in between.
    f.transform()->SetPosition(body()->transform()->position() + Vector3(0, 0, 4));
    f.Attackinbetween();
    EXPECT_EQ(f.factionNum, 2);
    EXPECT_FLOAT_EQ(f.attackRange, 2048);
    for (int i = 0; i < 10; ++i) {
        const float before = health().hitPoints;
        ASSERT_TRUE(f.Shoot());
        const float lost = before - health().hitPoints;
        EXPECT_GE(lost, 5.0f);
        EXPECT_LE(lost, 10.0f);
        health().hitPoints = 100;
    }
}

TEST_F(Fight, GunsSpendTheMagazineAndReloadFromTheReserve) {
    StartOnFoot(true, 7);
    for (const char* g : {"/Levels/L7/Gangsters/Gangster1", "/Levels/L7/Gangsters/Gangster2",
                          "/Levels/L7/Gangsters/Gangster3"})
        Obj(g)->SetActive(false);  // nobody shoots back
    Gun& pistol = *rack().Current();
    ASSERT_TRUE(pistol.haveWeapon);
    pistol.bulletsPerClip = 3;
    pistol.bulletsLeft = 3;
    pistol.ammo = 4;
    Pull(2);
    EXPECT_EQ(pistol.bulletsLeft, 1);
    EXPECT_TRUE(Shown("/Player/FPS Player/Eyes/Gun0/Flash") || pistol.animation == "Fire");
    Pull(1);  // the last one: the reload starts by itself
    EXPECT_TRUE(pistol.reloading);
    EXPECT_EQ(pistol.animation, "Reload");
    Pull(1);  // the trigger does nothing while reloading
    EXPECT_EQ(pistol.bulletsLeft, 0);
    Seconds(pistol.reloadTime);
    EXPECT_EQ(pistol.bulletsLeft, 3);
    EXPECT_EQ(pistol.ammo, 1);
    Pull(3);
    Seconds(pistol.reloadTime + 0.1f);
    EXPECT_EQ(pistol.bulletsLeft, 1) << "the last bullet of the reserve";
    EXPECT_EQ(pistol.ammo, 0);
    Pull(1);
    Seconds(pistol.reloadTime + 0.1f);
    EXPECT_EQ(pistol.bulletsLeft, 0);
    EXPECT_FALSE(pistol.reloading) << "nothing to reload from";
    EXPECT_EQ(rack().shots, 7);
    // Guns the officer does not own are passed over.
    rack().NextWeapon();
    EXPECT_EQ(rack().currentWeapon, 0);
}

TEST_F(Fight, TheNumberKeysTakeTheGunOfTheGunScreensNumber) {
    GameData g;
    g.chapters = {{true, 8}, {true, 4}};
    g.Guns = {{true, 20}, {true, 40}, {false, 0}, {true, 20}, {false, 0}};
    std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
    ASSERT_TRUE(SaveLoadManager::SaveDate(g));
    StartOnFoot(true, 7);
    // Key k is the gun screen's gun k (slot k), 0 the service pistol; a gun not owned changes nothing.
    struct Case {
        const char* key;
        int slotAfter;
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 2}, {"4", 4}, {"0", 0}, {"5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Input::PressKey(c.key);
        Frame();
        Input::ReleaseKey(c.key);
        Frame();
        EXPECT_EQ(rack().currentWeapon, c.slotAfter);
    }
}

TEST_F(Fight, TheOnScreenFireButtonFiresAndTheHealthShows) {
    Input::SetTouchSeen(true);  // a finger on the screen: the touch buttons show
    StartOnFoot(true, 7);
    Obj("/Levels/L7/Gangsters")->SetActive(false);  // nobody shoots at him here
    const int shots = rack().shots;
    GameObject* fire = Obj("/HUD/Controls/OnFoot/Fire");
    ASSERT_NE(fire, nullptr);
    Button& b = *fire->GetComponent<Button>();
    b.PointerDown();
    Frame();
    b.PointerUp();
    Frame();
    EXPECT_EQ(rack().shots, shots + 1);
    health().hitPoints = 42.6f;
    Frame();
    EXPECT_FLOAT_EQ(Obj("/HUD/Display/Health/Text")->GetComponent<HealthDisplay>()->healthGui, 43.0f);
}

TEST_F(Fight, TheGunsModelNamesItsAnimations) {
    struct Case {
        const char* model;  // nullptr: no model
        const char* fire;
        const char* reload;
        const char* ready;
    } cases[] = {
        {nullptr, "Fire", "Reload", "Ready"},
        {"M1911_Anim", "Fire", "Reload", "Ready"},
        {"Shotgun_Anim", "Fire_d5", "Reload_d5", "Ready_d5"},
        {"MP5_Anim", "Fire_d1", "Reload_d3", "Ready_d3"},
        {"AK47_Anim", "Fire_d4", "Reload_d4", "Ready_d4"},
        {"M4_Anim", "Fire_d3", "Reload_d2", "Ready_d2"},
        {"Rifle", "Fire", "Reload", "Ready"},
    };
    Play(true, 7);
    Frame();
    Gun& gun = *rack().weaponOrder[0].Get();
    GameObject* model = gun.weaponMesh.Get();
    ASSERT_NE(model, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model ? c.model : "no model");
        if (c.model) {
            model->name = c.model;
            gun.weaponMesh.Reset(model);
        } else {
            gun.weaponMesh.Reset(nullptr);
        }
        EXPECT_EQ(gun.GetAnimationStr(1), c.fire);
        EXPECT_EQ(gun.GetAnimationStr(2), c.reload);
        EXPECT_EQ(gun.GetAnimationStr(3), c.ready);
        EXPECT_EQ(gun.GetAnimationStr(0), "");
        EXPECT_EQ(gun.GetAnimationStr(4), "");
    }
}
