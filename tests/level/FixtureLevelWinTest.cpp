// Every fixture level of the gameplay scene is won by scripted play: each row of the table names a
// level and the script that plays it as a player would (get off, walk, aim, shoot; drive, catch),
// then the level must show its completion panel. A level's row is added with its script.
#include <cmath>
#include <functional>

#include "LevelTestSupport.h"
#include "game/combat/BikeDrop.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/PlayerHealth.h"

using namespace sc;
using namespace sc::test;

namespace {

class FixtureLevelWin : public LevelScene {
public:
    // Starts the level from the menus, rides in and gets off the bike.
    void StartOnFoot(bool firstChapter, int level) {
        gm().CurrentChracter = 1;
        fade().Clear();
        Play(firstChapter, level, 1);
        Seconds(6.0f);
        CloseInstruction();
        // Where the spawner finds no room for the bike, he starts on foot.
        if (lm().CurrentBike->GetComponent<BikeDrop>()->opened) {
            Click("/HUD/Controls/Riding/BikeExit");
            Seconds(2.5f);
            ASSERT_TRUE(lm().IsEqipedMode);
        }
        ASSERT_TRUE(body()->activeInHierarchy());
    }
    GameObject* body() { return lm().PlayerMain->transform()->Find("FPS Player")->gameObject(); }
    GunRack& rack() { return *body()->GetComponent<GunRack>(); }

    // Whether the officer's eyes see the fighter's chest with nothing in between.
    bool InSight(Fighter& f) {
        const Vector3 eye = rack().Eyes()->position();
        const Vector3 chest = f.transform()->position() + Vector3::up() * 1.2f;
        RaycastHit hit;
        const Vector3 d = chest - eye;
        if (!Physics::Raycast(eye, d.normalized(), hit, d.magnitude() + 1, rack().HitMask(),
                              QueryTriggerInteraction::Ignore))
            return false;
        return hit.transform() && (hit.transform() == f.transform() || hit.transform()->IsChildOf(f.transform()));
    }
    // A spot on the mesh some metres from the fighter from which it is in sight, if any.
    bool StepIntoSight(Fighter& f) {
        NavWorld* nav = NavWorld::CurrentOrNull();
        const Vector3 at = f.transform()->position();
        for (float r : {6.0f, 3.0f, 9.0f, 4.5f})
            for (int i = 0; i < 16; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
                Vector3 spot = at + Vector3(std::sin(a), 0, std::cos(a)) * r;
                if (nav && nav->HasMesh() && !nav->NearestPoint(spot, spot, 1.0f)) continue;
                if (std::abs(spot.y - at.y) > 0.5f) continue;  // on a roof or a container
                body()->transform()->SetPosition(spot);
                body()->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
                Frame(12);  // a wall close by pushes his wider body off the spot
                Face(f.transform()->position());
                if (InSight(f)) return true;
            }
        return false;
    }
    // Turns him to a fighter and tilts his eyes to its chest, as the mouse would.
    void Face(Vector3 at) {
        Transform* root = lm().PlayerMain->transform();
        const Vector3 d = at - root->position();
        root->SetRotation(Quaternion::Euler({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
        const Vector3 eye = rack().Eyes()->position();
        const Vector3 chest = at + Vector3::up() * 1.2f - eye;
        body()->GetComponent<FirstPersonController>()->pitch =
            -std::atan2(chest.y, std::hypot(chest.x, chest.z)) * 57.29578f;
        Frame();
    }
    void Pull() {
        Input::PressKey("f");
        Frame();
        Input::ReleaseKey("f");
        Seconds(0.35f);
    }
    // Shoots every fighter of the level down, nearest first, stepping to where he sees it.
    void ShootEveryFighter(const std::string& levelPath) {
        Transform* level = Obj(levelPath)->transform();
        for (int round = 0; round < 80; ++round) {
            if (lm().Objectives <= 0) return;  // won: those left do not count
            Fighter* next = nullptr;
            float best = 1e9f;
            for (auto& ref : Fighter::Registry()) {
                Fighter* f = ref.Get();
                if (!f || !f->gameObject()->activeInHierarchy() || !f->transform()->IsChildOf(level)) continue;
                const float d = Vector3::Distance(f->transform()->position(), body()->transform()->position());
                if (d < best) best = d, next = f;
            }
            if (!next) return;
            // Far off, his shots spread past it: he walks up first, as a player would.
            if ((!InSight(*next) || best > 30) && !StepIntoSight(*next)) {
                ADD_FAILURE() << next->gameObject()->name << " cannot be seen from anywhere near";
                return;
            }
            Face(next->transform()->position());
            Pull();
            if (body()->GetComponent<PlayerHealth>()->dead) return;
        }
        ADD_FAILURE() << "fighters still standing";
    }
};

struct Row {
    const char* name;
    bool firstChapter;
    int level;
    std::function<void(FixtureLevelWin&)> play;
};

// A fight on foot: off the bike, every fighter of the level shot down.
Row Fight(const char* name, bool firstChapter, int level, const char* levelPath) {
    return {name, firstChapter, level, [=](FixtureLevelWin& t) {
                t.StartOnFoot(firstChapter, level);
                t.ShootEveryFighter(levelPath);
            }};
}

const Row kRows[] = {
    Fight("L7 the container yard", true, 7, "/Levels/L7"),
    Fight("L10 the boss and his guards", true, 10, "/Levels/L10"),
    Fight("M2 the bridge", false, 2, "/Levels/M2"),
    Fight("M3 the harbour", false, 3, "/Levels/M3"),
};

}  // namespace

class FixtureLevelWinTable : public FixtureLevelWin, public ::testing::WithParamInterface<size_t> {};

TEST_P(FixtureLevelWinTable, IsWonByScriptedPlay) {
    const Row& row = kRows[GetParam()];
    SCOPED_TRACE(row.name);
    SeedSave(0, 8, 4, true);
    row.play(*this);
    Seconds(2.2f);
    EXPECT_FALSE(body()->GetComponent<PlayerHealth>()->dead) << "the officer survived";
    // The last level of a chapter ends on the chapter's own panel.
    EXPECT_TRUE(Shown("/HUD/LevelComplete") || Shown("/HUD/FinalComplete")) << "the level is won";
    EXPECT_FALSE(Shown("/HUD/LevelFailed"));
    Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Rows, FixtureLevelWinTable, ::testing::Range<size_t>(0, std::size(kRows)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = kRows[info.param].name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
