// Catching the red car of the first chapter's second level: it drives its route until the
// officer comes within its distance, then behind a short fade it stops, loses its map marker
// and lets its gangsters out. Also the waking of an enemy group, a stop point and the arrow.
#include "LevelTestSupport.h"
#include "engine/fx/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ArrowLookScript.h"
#include "game/combat/CheckDistance.h"
#include "game/combat/GuideArrow.h"
#include "game/combat/StartEnemy.h"
#include "game/combat/StopCar.h"
#include "kits/minimap/MapMarker.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"

using namespace sc;
using namespace sc::test;

namespace {
constexpr const char* kCar = "/Levels/L2/RedCar";

// Plays the level with the red car and hands out the car, its catch check and the current bike.
// The objects are looked up on each call, so no test keeps a pointer from before the level was
// started.
class Chase : public LevelScene {
protected:
    void StartRiding(int level = 2) {
        fade().Clear();
        Play(true, level, 1);
        Seconds(8.0f);  // the cut scene, the director's cover, the mount and its uncovers
        // Catching the car works through the same fade, so a cover still running from the start of
        // the level would upset the timings in the tests.
        ASSERT_FALSE(fade().Busy());
        CloseInstruction();
        ASSERT_FALSE(lm().IsEqipedMode);
    }
    GameObject* car() { return Obj(kCar); }
    CheckDistance& check() { return *car()->GetComponent<CheckDistance>(); }
    GameObject* bike() { return lm().CurrentBike.Get(); }
    // All three must hold: the controller off, the driver off and the body kinematic. Park
    // switches off only the first two, so a parked car does not yet count as stopped.
    bool Stopped(GameObject* v) {
        return !v->GetComponent<VehicleController>()->enabled() && !v->GetComponent<AIDriver>()->enabled() &&
               v->GetComponent<Rigidbody>()->isKinematic;
    }
    // Counts the children by their own active flag, whatever the state of the objects above them.
    int GangstersShown() {
        int n = 0;
        for (Transform* t : Obj("/Levels/L2/RedCar/Gangsters")->transform()->children())
            n += t->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Puts the bike `metres` behind the car.
    void BikeBehind(float metres) {
        const Vector3 c = car()->transform()->position();
        // The bike keeps its own height and takes the car's x, so metres is the gap along z: with
        // the car at z = 50, BikeBehind(10) puts the bike at z = 40.
        bike()->transform()->SetPosition({c.x, bike()->transform()->position().y, c.z - metres});
    }
    // Holds the car where it is (its driver off), as the test needs exact distances.
    void Park() {
        car()->GetComponent<AIDriver>()->SetEnabled(false);
        car()->GetComponent<VehicleController>()->SetEnabled(false);
    }
};
}  // namespace

TEST_F(Chase, TheCarDrivesItsRouteUntilCaughtThenStopsAndLetsItsGangstersOut) {
    StartRiding();
    const Vector3 p0 = car()->transform()->position();
    Seconds(2.0f);
    EXPECT_GT(Vector3::Distance(car()->transform()->position(), p0), 10.0f) << "driving off";
    EXPECT_FALSE(check().isout);
    EXPECT_EQ(GangstersShown(), 0);
    // Both are hidden by hand, so that finding them shown below can only come from the catch.
    Obj("/HUD/Display/Arrow")->SetActive(false);
    Obj("/HUD/Display/PlayerInstruction")->SetActive(false);

    BikeBehind(10);
    Frame();
    // The catch is noted in the very frame the bike is near, while the stop itself waits for the
    // fade to cover the screen.
    EXPECT_TRUE(check().isout);
    EXPECT_TRUE(Shown("/HUD/Display/Arrow")) << "caught while riding";
    EXPECT_TRUE(Shown("/HUD/Display/PlayerInstruction"));
    EXPECT_FALSE(Stopped(car())) << "not before the screen is covered";
    Seconds(0.2f + 0.1f + 2 * kFrame);
    EXPECT_TRUE(Stopped(car()));
    EXPECT_EQ(MapMarker::OnOrAbove(car()), nullptr);
    EXPECT_EQ(GangstersShown(), 2);
    // The arrow turns toward the nearer of them, as the camera sees it; when he falls, the other.
    for (int round = 0; round < 2; ++round) {
        // Each round needs a frame first, so that the arrow can turn to the fighter who is now the
        // nearest living one.
        Frame();
        Transform* cam = Camera::main()->transform();
        FighterHealth* nearest = nullptr;
        for (FighterHealth* f : FindObjectsOfType<FighterHealth>())
            if (!f->dead && (!nearest || Vector3::Distance(f->transform()->position(), cam->position()) <
                                             Vector3::Distance(nearest->transform()->position(), cam->position())))
                nearest = f;
        ASSERT_NE(nearest, nullptr);
        const Vector3 up = Obj("/HUD/Display/Arrow")->transform()->rotation() * Vector3::up();
        const Vector3 to = nearest->transform()->position() - cam->position();
        // The cross product of the camera's right and world up is its forward direction laid
        // level, so the camera's pitch drops out. A fighter 3 to the right and 3 ahead gives
        // atan2(3, 3), about 0.785 or 45 degrees, and the arrow's up vector must lean right by as
        // much.
        const float want = std::atan2(Vector3::Dot(to, cam->right()), Vector3::Dot(to, Vector3::Cross(cam->right(), Vector3::up())));
        EXPECT_NEAR(std::atan2(up.x, up.y), want, 0.05f) << "round " << round;
        // Setting the flag is enough to take him out of the search, so round 1 expects the arrow
        // on the other one.
        if (round == 0) nearest->dead = true;
    }
    const Vector3 at = car()->transform()->position();
    // Staying beside it does not catch it again.
    Seconds(3.0f);
    // An exact comparison: the kinematic body must not creep at all.
    EXPECT_EQ(car()->transform()->position(), at);
    EXPECT_EQ(GangstersShown(), 2);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(fade().alpha, 0) << "one fade, over";
    // The hint has done its work once he gets off.
    Click("/HUD/Controls/Riding/BikeExit");
    Frame();
    EXPECT_FALSE(Shown("/HUD/Display/PlayerInstruction"));
}

TEST_F(Chase, TheCatchDistanceIsStrict) {
    StartRiding();
    // The margins below are a few centimetres, which a driving car would cover within a frame or
    // two.
    Park();
    BikeBehind(check().Dis + 0.01f);
    // Three frames give a late catch the time to show.
    Frame(3);
    EXPECT_FALSE(check().isout);
    BikeBehind(check().Dis - 0.05f);
    Frame();
    EXPECT_TRUE(check().isout);
}

TEST_F(Chase, CaughtOnFootTheCarStopsButNoArrowShows) {
    StartRiding();
    Click("/HUD/Controls/Riding/BikeExit");
    Seconds(2.5f);
    ASSERT_TRUE(lm().IsEqipedMode);
    // The bike is switched off once he has left it, so the catch has to come from the officer's
    // own position.
    ASSERT_FALSE(bike()->activeInHierarchy());
    Obj("/HUD/Display/Arrow")->SetActive(false);
    Obj("/HUD/Display/PlayerInstruction")->SetActive(false);
    Park();
    GameObject* officer = lm().PlayerMain->transform()->Find("FPS Player")->gameObject();
    const Vector3 c = car()->transform()->position();
    // 4 to the side and 5 behind is about 6.4 away on the ground.
    officer->transform()->SetPosition({c.x - 4, 0, c.z - 5});
    Frame(2);
    EXPECT_TRUE(check().isout);
    Seconds(10.0f);  // behind the mount's and the dismount's own fade steps
    EXPECT_FALSE(fade().Busy());
    EXPECT_EQ(MapMarker::OnOrAbove(car()), nullptr);
    // Park left the body non-kinematic, so this can only pass if the catch itself stopped the car.
    EXPECT_TRUE(Stopped(car()));
    EXPECT_EQ(GangstersShown(), 2);
    EXPECT_FALSE(Shown("/HUD/Display/Arrow"));
    EXPECT_FALSE(Shown("/HUD/Display/PlayerInstruction"));
}

TEST_F(Chase, AnEnemyGroupWakesItsShownFightersOnceTheOfficerIsNear) {
    Play(true, 10, 1);
    // Hidden before the group gets its first frame, so that only the fighters shown at that time
    // are woken.
    Obj("/Levels/L10/Gangsters/Guard2")->SetActive(false);
    Seconds(1.0f);
    StartEnemy& group = *Obj("/Levels/L10/Gangsters")->GetComponent<StartEnemy>();
    EXPECT_TRUE(group.starthunt) << "the bike is within 50 m at the start";
    // The group switches itself off after waking its fighters, which is why the guard shown later
    // stays as he is.
    EXPECT_FALSE(group.enabled());
    EXPECT_TRUE(Obj("/Levels/L10/Gangsters/Boss")->GetComponent<Fighter>()->huntPlayer);
    EXPECT_EQ(Obj("/Levels/L10/Gangsters/Boss")->GetComponent<Fighter>()->factionNum, 2);
    EXPECT_FLOAT_EQ(Obj("/Levels/L10/Gangsters/Guard1")->GetComponent<Fighter>()->attackRange, 2048);
    Obj("/Levels/L10/Gangsters/Guard2")->SetActive(true);
    Frame();
    EXPECT_FALSE(Obj("/Levels/L10/Gangsters/Guard2")->GetComponent<Fighter>()->huntPlayer)
        << "shown later, not woken by the group";
    // A spawn in another level's area serves as a point well out of the group's range.
    Transform* far = Obj("/Levels/L2/Spawn")->transform();
    EXPECT_FALSE(group.CalculateDistance(far));
}

TEST_F(Chase, AStopPointFreezesItsCarWhenItsTargetComesNear) {
    StartRiding();
    GameObject* point = GameObject::Create("StopPoint");
    StopCar* stop = point->AddComponent<StopCar>();
    // target is the object whose distance counts and Player is the vehicle that gets frozen, here
    // the bike and the car.
    stop->target.Reset(bike());
    stop->Player.Reset(car());
    stop->IsCar = true;
    const Vector3 b = bike()->transform()->position();
    // The point is moved rather than the bike: one metre beyond Dis must do nothing, one metre
    // within it must stop the car.
    point->transform()->SetPosition(b + Vector3(0, 0, stop->Dis + 1));
    Frame(2);
    EXPECT_FALSE(stop->isStop);
    point->transform()->SetPosition(b + Vector3(0, 0, stop->Dis - 1));
    Frame();
    EXPECT_TRUE(stop->isStop);
    EXPECT_TRUE(Stopped(car()));
}

TEST_F(Chase, TheArrowLooksTheWayTheCameraLooks) {
    StartRiding();
    GameObject* arrow = GameObject::Create("Guide");
    arrow->AddComponent<ArrowLookScript>();
    Frame(2);
    const Vector3 cam = Camera::main()->transform()->forward();
    // Both vectors have length 1, so a dot product above 0.999 means less than about 2.6 degrees
    // between them.
    EXPECT_GT(Vector3::Dot(arrow->transform()->forward(), cam), 0.999f);
}

TEST_F(Chase, ABusLevelCarStopsTheBusNotItselfAndKeepsItsMarker) {
    StartRiding();
    // A bare object with just the three components that Stopped asks about.
    GameObject* bus = GameObject::Create("Bus");
    Rigidbody* body = bus->AddComponent<Rigidbody>();
    // Starts out non-kinematic, so that the later check shows a real change; without gravity the
    // bus stays at the height it is put at.
    body->isKinematic = false;
    body->useGravity = false;
    bus->AddComponent<VehicleController>();
    bus->AddComponent<AIDriver>();
    CheckDistance& c = check();
    c.isbusLevel = true;
    c.Bus.Reset(bus);
    // The car still drives during the next frames, and the extra 30 keep the bus out of reach
    // meanwhile.
    bus->transform()->SetPosition(car()->transform()->position() + Vector3(0, 5, c.Dis + 30));
    BikeBehind(5);  // the officer does not count in a bus level
    Frame(3);
    EXPECT_FALSE(c.isout);
    // From here on the car stands, so the bus can be placed at a known distance within Dis.
    Park();
    bus->transform()->SetPosition(car()->transform()->position() + Vector3(0, 5, c.Dis - 2));
    Frame();
    EXPECT_TRUE(c.isout);
    Seconds(0.5f);
    EXPECT_TRUE(Stopped(bus));
    EXPECT_NE(MapMarker::OnOrAbove(car()), nullptr) << "its marker stays";
    EXPECT_EQ(GangstersShown(), 2);
}

TEST_F(Chase, ACaughtQuadHidesItsRiderAsItsGangstersGetOff) {
    StartRiding();
    GameObject* rider = GameObject::Create("Biker");
    CheckDistance& c = check();
    // The type and the rider are set before the bike comes near, as the catch reads them when it
    // lets the gangsters out.
    c.m_VehicalType = EnemyVehicalType::ATV;
    c.Biker.Reset(rider);
    BikeBehind(5);
    // Long enough for the fade to cover the screen and for the swap behind it.
    Seconds(0.5f);
    EXPECT_FALSE(rider->activeSelf());
    EXPECT_EQ(GangstersShown(), 2);
}
