// Every vehicle level of the fixture won as a player would win it: ride up to the gangsters'
// vehicles (the bike put beside each one as the chase reaches it), let the crews out, shoot them
// down; the bus level by escorting the bus while the gangster cars come at it; the helicopter
// and the getaways shot to pieces. Vehicles drive on their own the whole time.
#include <functional>

#include "LevelTestSupport.h"
#include "game/combat/CheckDistance.h"
#include "game/combat/HelicopterHealthScript.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleDamage.h"

using namespace sc;
using namespace sc::test;

namespace {

class VehicleLevelWin : public LevelScene {
public:
    using LevelScene::Obj;
    void Start(bool firstChapter, int level) {
        fade().Clear();
        Play(firstChapter, level, 1);
        Seconds(8.0f);  // cut scene, cover, mount
        CloseInstruction();
    }
    GameObject* bike() { return lm().CurrentBike.Get(); }
    // The bike ridden up behind a vehicle, as close as a chase brings it.
    void RideUpTo(GameObject* v, float metres = 8) {
        const Vector3 c = v->transform()->position();
        const Vector3 back = v->transform()->forward() * -metres;
        bike()->transform()->SetPosition({c.x + back.x, bike()->transform()->position().y, c.z + back.z});
    }
    // Every fighter shown under `group` shot until it falls.
    int ShootDown(GameObject* group) {
        int n = 0;
        for (FighterHealth* f : group->GetComponentsInChildren<FighterHealth>(false)) {
            if (f->dead) continue;
            for (int i = 0; i < 20 && !f->dead; ++i)
                f->ApplyDamage(25, Vector3::forward(), bike()->transform()->position(), nullptr, true);
            ++n;
        }
        return n;
    }
    // Runs until `done` or the time is up; true when done.
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        for (float t = 0; t < seconds; t += 0.25f) {
            if (done()) return true;
            Seconds(0.25f);
        }
        return done();
    }
    bool Won() {
        return lm().OutcomeStarted() && gm().GameStatus != GameManager::kLoose;
    }
    // Catches each shown vehicle of the list in turn and shoots its crew, until the level is won.
    void CatchAndShoot(const std::vector<std::string>& vehicles, float seconds) {
        RunUntil(seconds, [&] {
            for (const std::string& path : vehicles) {
                GameObject* v = SceneLoader::FindLive(path);
                if (!v || !v->activeInHierarchy()) continue;
                auto* check = v->GetComponent<CheckDistance>();
                if (!check->isout) {
                    RideUpTo(v);
                    continue;
                }
                if (GameObject* g = check->Gangsters.Get()) ShootDown(g);
            }
            return Won();
        });
    }
};

}  // namespace

TEST_F(VehicleLevelWin, EveryVehicleLevelIsWonByPlayingIt) {
    struct Case {
        bool firstChapter;
        int level;
        std::function<void(VehicleLevelWin&)> play;
    };
    const Case cases[] = {
        {true, 2, [](VehicleLevelWin& t) { t.CatchAndShoot({"/Levels/L2/RedCar"}, 40); }},
        {true, 3,
         [](VehicleLevelWin& t) { t.CatchAndShoot({"/Levels/L3/Cars/Car1", "/Levels/L3/Cars/Car2"}, 90); }},
        {true, 4,
         [](VehicleLevelWin& t) {
             t.CatchAndShoot({"/Levels/L4/Quads/Quad1", "/Levels/L4/Quads/Quad2", "/Levels/L4/Quads/Quad3"}, 60);
         }},
        {true, 5,
         [](VehicleLevelWin& t) {
             // The officer escorts the bus; the gangster cars come round the ring at it.
             GameObject* bus = t.Obj("/Levels/L5/Bus");
             const Vector3 start = bus->transform()->position();
             t.RunUntil(200, [&] {
                 t.RideUpTo(bus, 14);
                 for (const char* path : {"/Levels/L5/Cars/Car1", "/Levels/L5/Cars/Car2"}) {
                     GameObject* v = SceneLoader::FindLive(path);
                     if (v && v->activeInHierarchy() && v->GetComponent<CheckDistance>()->isout)
                         t.ShootDown(v->transform()->Find("Gangsters")->gameObject());
                 }
                 return t.Won();
             });
             EXPECT_GT(Vector3::Distance(bus->transform()->position(), start), 25.0f) << "the bus drove its route";
         }},
        {true, 6,
         [](VehicleLevelWin& t) {
             t.CatchAndShoot({"/Levels/L6/Cars/Car1", "/Levels/L6/Cars/Car2", "/Levels/L6/Cars/Quad"}, 90);
         }},
        {true, 8,
         [](VehicleLevelWin& t) {
             t.CatchAndShoot({"/Levels/L8/Cars/Car1", "/Levels/L8/Cars/Car2", "/Levels/L8/Cars/Car3",
                              "/Levels/L8/Cars/Car4"},
                             90);
         }},
        {false, 1,
         [](VehicleLevelWin& t) {
             // Ridden up to, it comes in to hover ahead of the bike; shot until it breaks away and falls.
             t.RunUntil(60, [&] {
                 if (GameObject* h = SceneLoader::FindLive("/Levels/M1/HeliCarrier/Helicopter")) {
                     if (h->GetComponentInParent<CheckDistance>()->helicopterChase)
                         h->GetComponent<HelicopterHealthScript>()->ApplyDamadge(25);
                     else
                         t.RideUpTo(t.Obj("/Levels/M1/HeliCarrier"), 40);
                 }
                 return t.Won();
             });
         }},
        {false, 4,
         [](VehicleLevelWin& t) {
             // The getaways shot to pieces let their gangsters out.
             t.RunUntil(60, [&] {
                 for (const char* path : {"/Levels/M4/Getaway1", "/Levels/M4/Getaway2"}) {
                     GameObject* v = SceneLoader::FindLive(path);
                     if (!v) continue;
                     auto* wear = v->GetComponent<VehicleDamage>();
                     if (!wear->wrecked) {
                         t.RideUpTo(v, 12);
                         wear->ApplyDamage(40);
                     } else {
                         t.ShootDown(wear->passengers.Get());
                     }
                 }
                 return t.Won();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.firstChapter ? "L" : "M") + std::to_string(c.level));
        Start(c.firstChapter, c.level);
        ASSERT_FALSE(lm().OutcomeStarted());
        c.play(*this);
        EXPECT_TRUE(Won());
        Seconds(2.5f);
        const bool last = c.level == static_cast<int>((c.firstChapter ? lm().Levels : lm().Mode2Levels).size());
        EXPECT_TRUE(Shown(last ? "/HUD/FinalComplete" : "/HUD/LevelComplete"));
        Time::SetTimeScale(1);
    }
}
