// Getting off and on the level's bike in the gameplay scene: the fade steps the player sees, the
// exchange of bodies, cameras, control sets and minimap target, the officer's body on foot, the
// enter trigger and calling the bike back.
#include <algorithm>

#include "LevelTestSupport.h"
#include "engine/fx/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BikeDrop.h"
#include "game/combat/BikeEnter.h"
#include "game/level/BikeSpawn.h"
#include "game/level/FallGuard.h"
#include "kits/minimap/MiniMap.h"
#include "kits/shooter/FirstPersonController.h"

using namespace sc;
using namespace sc::test;

namespace {

class BikeMount : public LevelScene {
protected:
    // Level 6 of the first chapter starts without a cut scene: the spawner mounts at the first
    // frame. Returns once the officer rides and the instruction is closed.
    void StartRiding(int character = 1) {
        gm().CurrentChracter = character;
        fade().Clear();  // the game's one fade outlives the scene: nothing of the last level
        Play(true, 6, 1);
        if (beforeFirstFrame) beforeFirstFrame();
        Frame();
        // The mount's steps and the enter button's 2-s uncover behind them: later fade steps
        // (a dismount) would wait for them.
        Seconds(3.0f);
        ASSERT_FALSE(fade().Busy());
        CloseInstruction();
    }

    GameObject* bike() { return Obj("/Bikes/Bike1"); }
    BikeDrop& drop() { return *bike()->GetComponent<BikeDrop>(); }
    // While riding the officer's root hangs under the bike, so paths from the scene root miss it.
    GameObject* player() { return lm().PlayerMain.Get(); }
    GameObject* body() { return player()->transform()->Find("FPS Player")->gameObject(); }
    MiniMap& map() { return *Obj("/MiniMap")->GetComponent<MiniMap>(); }
    bool BikeListener() { return Obj("/Camera")->GetComponent<AudioListener>()->enabled(); }
    void PressExit() { Click("/HUD/Controls/Riding/BikeExit"); }
    void PressEnter() { Click("/HUD/Controls/OnFoot/EnterBtn"); }
    int ShowLines() const {
        return static_cast<int>(std::count_if(log_->Lines().begin(), log_->Lines().end(),
                                              [](const LogLine& l) { return l.text == "show"; }));
    }
    void ExpectRiding() {
        EXPECT_TRUE(drop().opened);
        EXPECT_FALSE(player()->activeSelf()) << "the officer travels hidden";
        EXPECT_EQ(player()->transform()->parent(), bike()->transform()) << "as the bike's child";
        EXPECT_TRUE(Shown("/Camera"));
        EXPECT_TRUE(BikeListener());
        EXPECT_TRUE(Shown("/HUD/Controls/Riding"));
        EXPECT_FALSE(Shown("/HUD/Controls/OnFoot"));
        EXPECT_FALSE(Shown("/HUD/Controls/OnFoot/EnterBtn")) << "no enter button while riding";
        EXPECT_EQ(map().target.Get(), bike()->transform());
        EXPECT_EQ(Camera::main(), Obj("/Camera")->GetComponent<Camera>());
    }

    std::function<void()> beforeFirstFrame;
};

// The times, from the press, at which the screen is first covered and clear again, and at which
// `changed` first holds.
struct Timeline {
    float covered = -1, cleared = -1, changed = -1;
};
}  // namespace

TEST_F(BikeMount, TheLevelStartsRidingBehindTheMountsFade) {
    gm().CurrentChracter = 1;
    Play(true, 6, 1);
    EXPECT_TRUE(body()->activeInHierarchy()) << "on foot until the mount";
    Frame();  // the spawner presses the enter button
    const float press = Time::time();
    EXPECT_EQ(ShowLines(), 1);
    EXPECT_TRUE(drop().opened);
    EXPECT_TRUE(drop().temp);
    EXPECT_FALSE(lm().IsEqipedMode);
    EXPECT_FALSE(Shown("/HUD/Controls/Riding")) << "the bike's controls wait for the rider";
    EXPECT_FALSE(BikeListener());
    Timeline t;
    for (int i = 0; i < 120 && t.cleared < 0; ++i) {
        Frame();
        if (t.covered < 0 && fade().alpha >= 1.0f) t.covered = Time::time() - press;
        if (t.changed < 0 && !player()->activeSelf()) t.changed = Time::time() - press;
        if (t.covered >= 0 && fade().alpha <= 0.0f) t.cleared = Time::time() - press;
    }
    EXPECT_NEAR(t.covered, 0.2f, 0.03f);
    EXPECT_NEAR(t.changed, 0.5f, 0.03f) << "bodies exchanged behind the cover";
    EXPECT_NEAR(t.cleared, 0.8f, 0.03f);
    ExpectRiding();
    EXPECT_TRUE(drop().temp);
    Seconds(0.25f);
    EXPECT_FALSE(drop().temp) << "busy for waitTime after the press";
}

TEST_F(BikeMount, GettingOffPlacesTheOfficerAtTheDefaultPointFacingAsTheBikeAndTheBikeGoes) {
    StartRiding();
    Transform* out = drop().getOutPosition.Get();
    ASSERT_NE(out, nullptr) << "made at start when the scene gives none";
    EXPECT_EQ(out->gameObject()->name, "Get Out Position");
    EXPECT_EQ(out->parent(), bike()->transform());
    EXPECT_NEAR(Vector3::Distance(out->localPosition(), {3, 2, -3}), 0.0f, 1e-5f);

    // Turned up another street; a parked bike at rest, so its pose holds through the dismount.
    bike()->GetComponent<Rigidbody>()->SetKinematic(true);
    bike()->transform()->SetEulerAngles({0, 90, 0});
    Frame();
    const Vector3 getOut = out->position();
    const float press = Time::time();
    PressExit();
    EXPECT_TRUE(lm().IsEqipedMode);
    EXPECT_FALSE(drop().opened) << "flags change at the press";
    EXPECT_FALSE(drop().temp);

    Timeline t;
    float bikeGone = -1;
    for (int i = 0; i < 420 && t.cleared < 0; ++i) {
        Frame();
        const float now = Time::time() - press;
        if (t.covered < 0 && fade().alpha >= 1.0f) t.covered = now;
        if (t.changed < 0 && player()->activeSelf()) {
            t.changed = now;
            // The officer's body at the getting-off point, turned as the bike is.
            EXPECT_NEAR(Vector3::Distance(body()->transform()->position(), getOut), 0.0f, 1e-3f);
            EXPECT_NEAR(body()->transform()->eulerAngles().y, 90.0f, 0.1f);
            EXPECT_EQ(player()->transform()->parent(), nullptr);
            EXPECT_EQ(map().target.Get(), body()->transform()) << "the minimap follows the officer";
            EXPECT_FALSE(Shown("/Camera"));
            EXPECT_TRUE(Shown("/HUD/Controls/OnFoot"));
            EXPECT_FALSE(Shown("/HUD/Controls/Riding"));
            EXPECT_TRUE(Shown("/Bikes/Bike1")) << "the bike goes a moment later";
            EXPECT_GT(fade().alpha, 0.99f);
        }
        if (bikeGone < 0 && !bike()->activeSelf()) {
            bikeGone = now;
            EXPECT_GT(fade().alpha, 0.99f) << "behind the cover";
        }
        if (t.covered >= 0 && fade().alpha <= 0.0f) t.cleared = now;
    }
    EXPECT_NEAR(t.covered, 0.2f, 0.03f);
    EXPECT_NEAR(t.changed, 0.5f, 0.03f);
    EXPECT_NEAR(bikeGone, 1.0f, 0.03f);
    EXPECT_NEAR(t.cleared, 6.0f, 0.05f) << "the screen clears over 5 s";

    EXPECT_FALSE(bike()->activeSelf()) << "the bike is no longer in the scene";
    EXPECT_FALSE(Obj("/HUD/Controls/OnFoot/EnterBtn")->activeSelf()) << "hidden without a trigger exit";
    EXPECT_FALSE(BikeListener());
    EXPECT_FALSE(Obj("/Bikes/Bike1/MainBody/Rider")->activeSelf());
    EXPECT_TRUE(Shown("/HUD/Controls/OnFoot/BikeSpawn")) << "the officer can call the bike back";
    EXPECT_EQ(Camera::main(), Obj("/Player/FPS Player/Eyes")->GetComponent<Camera>()) << "his own eyes";
    EXPECT_EQ(AudioListener::Active(), Obj("/Player/FPS Player/Eyes")->GetComponent<AudioListener>());
}

TEST_F(BikeMount, ASecondMountWhileRidingOrStillBusyIsRefused) {
    gm().CurrentChracter = 1;
    Play(true, 6, 1);
    Frame();
    Seconds(0.5f);
    ASSERT_TRUE(drop().temp);
    for (const char* when : {"within waitTime", "riding"}) {
        SCOPED_TRACE(when);
        lm().IsEqipedMode = true;
        const std::size_t pending = fade().Pending().size();
        PressEnter();
        EXPECT_EQ(ShowLines(), 1) << "no second fade";
        EXPECT_FALSE(lm().IsEqipedMode) << "the press still says riding";
        ASSERT_EQ(fade().Pending().size(), pending + 1) << "only the enter button's own step";
        EXPECT_EQ(fade().Pending().back().kind, FadeStep::Kind::Uncover);
        EXPECT_FLOAT_EQ(fade().Pending().back().seconds, 2.0f);
        EXPECT_EQ(drop().player.Get(), player()) << "the root is stored all the same";
        Seconds(1.0f);
    }
    EXPECT_FALSE(drop().temp);
    Seconds(2.5f);
    ExpectRiding();
    EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
}

TEST_F(BikeMount, EnterPressedDuringTheDismountRidesOnAfterIt) {
    StartRiding();
    PressExit();
    Seconds(0.1f);
    PressEnter();  // both flags are already down: accepted, queued behind the dismount
    EXPECT_TRUE(drop().opened);
    EXPECT_EQ(ShowLines(), 2);
    Seconds(0.6f);
    EXPECT_TRUE(player()->activeSelf()) << "the dismount ran first";
    EXPECT_TRUE(Shown("/Bikes/Bike1")) << "the bike stays for the mount waiting behind";
    Seconds(6.5f);
    ExpectRiding();
    EXPECT_TRUE(Obj("/Bikes/Bike1/MainBody/Rider")->activeSelf());
    EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
}

TEST_F(BikeMount, TheRiderModelFollowsTheCharacterNumber) {
    for (int character : {1, 2, 3, 4}) {
        SCOPED_TRACE("character " + std::to_string(character));
        std::vector<GameObject*> models;
        beforeFirstFrame = [&] {
            drop().BikeRider.clear();
            for (int i = 0; i < 3; ++i) {
                GameObject* m = GameObject::Create("Model" + std::to_string(i), bike()->scene());
                m->transform()->SetParent(bike()->transform(), false);
                m->SetActive(false);
                models.push_back(m);
                drop().BikeRider.push_back(m);
            }
        };
        StartRiding(character);
        EXPECT_EQ(lm().CurrentBike.Get(), bike());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(models[i]->activeSelf(), i == character - 1) << "model " << i;
        if (character == 4) {
            EXPECT_TRUE(log_->Contains("no rider model for character 4"));
        }
        PressExit();
        Seconds(1.1f);
        for (GameObject* m : models) EXPECT_FALSE(m->activeSelf());
    }
}

TEST_F(BikeMount, OnFootTheOfficerWalksTurnsAndCallsTheBikeBack) {
    Input::SetTouchSeen(true);  // walked with the on-screen buttons
    StartRiding();
    PressExit();
    Seconds(6.2f);
    ASSERT_TRUE(body()->activeInHierarchy());
    auto* fps = body()->GetComponent<FirstPersonController>();
    ASSERT_NE(fps, nullptr);
    Seconds(0.5f);  // settled on the street
    EXPECT_TRUE(fps->grounded);
    const Vector3 start = body()->transform()->position();
    const Vector3 ahead = body()->transform()->forward();

    Input::SetAxis("Vertical", 1);
    Seconds(2.0f);
    Input::SetAxis("Vertical", 0);
    Seconds(0.3f);
    const Vector3 walked = body()->transform()->position() - start;
    EXPECT_GT(walked.x * ahead.x + walked.z * ahead.z, 6.0f) << "about 4 m/s along his heading";
    EXPECT_NEAR(body()->transform()->position().y, start.y, 0.1f) << "on the ground";
    EXPECT_TRUE(fps->grounded);
    // Within one physics step's walk (0.08 m).
    EXPECT_NEAR(Vector3::Distance(player()->transform()->position(), body()->transform()->position()), 0.0f, 0.09f)
        << "the root, and the enter trigger under it, go with him";
    EXPECT_NEAR(Vector3::Distance(Obj("/Player/BikeEnter")->transform()->position(), body()->transform()->position()),
                0.0f, 0.09f);

    // Turning on the screen's control, for half a second at 120°/s.
    const float yaw = fps->yaw();
    Obj("/HUD/Controls/OnFoot/TurnRight")->GetComponent<Button>()->PointerDown();
    Seconds(0.5f);
    Obj("/HUD/Controls/OnFoot/TurnRight")->GetComponent<Button>()->PointerUp();
    float turned = fps->yaw() - yaw;
    while (turned < -180) turned += 360;
    while (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, 60.0f, 3.0f);
    EXPECT_NEAR(player()->transform()->eulerAngles().y, body()->transform()->eulerAngles().y, 0.01f);

    // The call button: the bike comes beside him and he is mounted.
    const float press = Time::time();
    Click("/HUD/Controls/OnFoot/BikeSpawn");
    EXPECT_TRUE(Shown("/Bikes/Bike1"));
    EXPECT_LT(Vector3::Distance(bike()->transform()->position(), body()->transform()->position()), 5.0f);
    EXPECT_TRUE(drop().opened);
    Seconds(0.85f);
    (void)press;
    ExpectRiding();
    EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
}

TEST_F(BikeMount, TheEnterButtonShowsAtAParkedBikeAndGoesWhenHeWalksAway) {
    StartRiding();
    PressExit();
    Seconds(6.2f);
    // The spawner places the bike beside him without pressing enter.
    Obj("/Director")->GetComponent<BikeSpawn>()->Spawn();
    Seconds(1.0f);
    EXPECT_TRUE(Shown("/HUD/Controls/OnFoot/EnterBtn")) << "the trigger saw the bike";
    auto* enter = Obj("/Player/BikeEnter")->GetComponent<BikeEnter>();
    ASSERT_TRUE(enter->Vehicle);
    EXPECT_EQ(BikeEnter::FindBikeDrop(enter->Vehicle.Get()), &drop());

    body()->transform()->SetPosition(body()->transform()->position() + Vector3{0, 0, -40});
    Seconds(0.3f);
    EXPECT_FALSE(Shown("/HUD/Controls/OnFoot/EnterBtn"));
    EXPECT_FALSE(enter->Vehicle) << "forgotten when it leaves the trigger";

    body()->transform()->SetPosition(bike()->transform()->position() + Vector3{1.5f, 0, 0});
    Seconds(0.3f);
    ASSERT_TRUE(Shown("/HUD/Controls/OnFoot/EnterBtn"));
    PressEnter();
    EXPECT_FALSE(Shown("/HUD/Controls/OnFoot/EnterBtn"));
    Seconds(0.85f);
    ExpectRiding();

    // Off again, and the bike called before the trigger has seen it: the level's bike is entered.
    Seconds(2.0f);
    PressExit();
    Seconds(6.2f);
    enter->Vehicle = nullptr;
    Click("/HUD/Controls/OnFoot/BikeSpawn");
    EXPECT_TRUE(drop().opened);
    Seconds(0.85f);
    ExpectRiding();
}

TEST_F(BikeMount, OnFootTheViewStaysLevelAfterGettingOffALeaningBike) {
    StartRiding();
    // Parked leaning into a turn: the officer gets off the bike's heading, not its lean.
    bike()->GetComponent<Rigidbody>()->SetKinematic(true);
    bike()->transform()->SetEulerAngles({6, 90, 18});
    Frame();
    PressExit();
    Transform* eyes = body()->transform()->Find("Eyes");
    ASSERT_NE(eyes, nullptr);
    bool sawBody = false;
    for (int i = 0; i < 420; ++i) {
        Frame();
        if (!body()->activeInHierarchy()) continue;
        sawBody = true;
        // Building edges stay upright: the eyes' right axis lies flat in every frame shown.
        ASSERT_NEAR((eyes->rotation() * Vector3::right()).y, 0.0f, 1e-3f) << "frame " << i;
    }
    ASSERT_TRUE(sawBody);
    EXPECT_NEAR(body()->transform()->eulerAngles().y, 90.0f, 0.5f);
    Input::PressKey("e");  // turning keeps it level too
    Seconds(0.5f);
    Input::ReleaseKey("e");
    EXPECT_NEAR((eyes->rotation() * Vector3::right()).y, 0.0f, 1e-3f);
}

TEST_F(BikeMount, ABodyThatFallsOffTheWorldIsPutBackOnTheGroundItLastStoodOn) {
    // The city's streets are meshes: a body is put back where it last stood on one.
    for (bool onFoot : {false, true}) {
        SCOPED_TRACE(onFoot ? "the officer" : "the bike");
        StartRiding();
        Seconds(1.0f);
        if (onFoot) {
            PressExit();
            Seconds(6.5f);
            ASSERT_TRUE(body()->activeInHierarchy());
        }
        GameObject* falling = onFoot ? body() : bike();
        Transform* t = falling->transform();
        const Vector3 before = t->position();
        t->SetPosition({before.x, before.y + 1, 600});  // past the city's edge, in mid-air
        auto* guard = Obj("/Director")->GetComponent<FallGuard>();
        ASSERT_NE(guard, nullptr);
        const int putBacks = guard->putBacks;
        Seconds(5.0f);
        EXPECT_EQ(guard->putBacks, putBacks + 1);
        EXPECT_TRUE(log_->Contains("fell off the world"));
        const Vector3 now = t->position();
        EXPECT_GT(now.y, -1.0f) << "standing again";
        EXPECT_LT(now.y, 40.0f);
        EXPECT_NEAR(now.x, before.x, 2.0f) << "where it last stood";
        EXPECT_NEAR(now.z, before.z, 2.0f);
        EXPECT_LT(falling->GetComponent<Rigidbody>()->speed(), 3.0f) << "no fall speed kept";
    }
}

TEST_F(BikeMount, ABikeCalledAgainAndAgainArrivesAtRestAndIsRidden) {
    // Off the bike and calling it straight back with an impatient thumb: the mount waits behind
    // the dismount's uncover, and every press places the bike anew meanwhile. It must not
    // gather fall speed from press to press.
    StartRiding();
    PressExit();
    Seconds(1.5f);
    ASSERT_TRUE(body()->activeInHierarchy());
    for (int i = 0; i < 200; ++i) {
        Click("/HUD/Controls/OnFoot/BikeSpawn");
        Frame();
    }
    Rigidbody* rb = bike()->GetComponent<Rigidbody>();
    EXPECT_LT(rb->speed(), 1.0f) << "each press puts it down at rest";
    auto* guard = Obj("/Director")->GetComponent<FallGuard>();
    const int putBacks = guard->putBacks;
    Seconds(6.0f);
    ExpectRiding();
    EXPECT_LT(rb->speed(), 3.0f) << "standing beside where he called it";
    EXPECT_LT(Vector3::Distance(bike()->transform()->position(), body()->transform()->position()), 8.0f);
    EXPECT_EQ(guard->putBacks, putBacks) << "it never fell through the street";
}

TEST_F(BikeMount, ExitPressedAgainWhileGettingOffIsIgnored) {
    // Two quick taps on the exit button and then the enter button: one dismount, then the mount.
    StartRiding();
    PressExit();
    Frame();
    PressExit();
    const std::size_t pending = fade().Pending().size();
    PressEnter();
    EXPECT_GT(fade().Pending().size(), pending) << "the mount queued behind the one dismount";
    Seconds(8.0f);
    ExpectRiding();
    EXPECT_TRUE(Shown("/Bikes/Bike1")) << "the bike he rides is in the scene";
    EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
}

TEST_F(BikeMount, GettingOffBesideWallsLandsOnOpenGroundBesideTheBike) {
    // Walls 3 m high round the parked bike: the getting-off point (to its right) lies behind the
    // first, so he gets off on the other side; boxed in on every side he stands where he sat,
    // never inside a wall (from where he would be pushed out through the street).
    struct Wall {
        float x, z, sizeX, sizeZ;
    };
    const struct {
        const char* name;
        std::vector<Wall> walls;
        float minX, maxX;  // where he may stand, across, from the bike
    } cases[] = {
        {"a wall to the right", {{1.5f, 0, 0.4f, 12}}, -5.0f, 1.2f},
        {"walls right, left, behind and ahead",
         {{1.5f, 0, 0.4f, 12}, {-1.5f, 0, 0.4f, 12}, {0, -2.2f, 2.6f, 0.4f}, {0, 2.4f, 2.6f, 0.4f}},
         -1.2f,
         1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRiding();
        bike()->GetComponent<Rigidbody>()->SetKinematic(true);
        const Vector3 at = bike()->transform()->position();
        bike()->transform()->SetPositionAndRotation(at, Quaternion::Euler({0, 0, 0}));
        for (const Wall& w : c.walls) {
            GameObject* wall = GameObject::Create("Wall");
            wall->layer = 8;
            wall->transform()->SetPosition({at.x + w.x, at.y - 0.9f + 1.5f, at.z + w.z});
            auto* box = wall->AddComponent<BoxCollider>();
            box->size = {w.sizeX, 3, w.sizeZ};
            box->Refresh();
        }
        Frame();
        PressExit();
        Seconds(1.5f);
        ASSERT_TRUE(body()->activeInHierarchy());
        const Vector3 p = body()->transform()->position();
        EXPECT_GT(p.x, at.x + c.minX) << "not inside or behind a wall";
        EXPECT_LT(p.x, at.x + c.maxX) << "not inside or behind a wall";
        EXPECT_GT(p.y, at.y - 1.5f) << "on the street, not under it";
        EXPECT_LT(Vector3::Distance(p, at), 5.0f) << "beside the bike";
    }
}
