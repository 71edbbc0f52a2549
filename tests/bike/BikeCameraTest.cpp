// The riding camera, dashboard, on-screen controls, bike switch and police lights on the test track.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/fx/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bike/BikeCamera.h"
#include "game/bike/BikeSwitch.h"
#include "game/bike/PoliceLights.h"
#include "tests/bike/TestTrack.h"

namespace sc::test {
namespace {

float Yaw(const Transform* t) { return t->eulerAngles().y; }
float AngleGap(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

class BikeCameraTest : public TestTrack {
protected:
    void SetUp() override {
        TestTrack::SetUp();
        if (HasFatalFailure()) return;
        camObject = GameObject::Find("/Camera");
        ASSERT_TRUE(camObject);
        cam = camObject->GetComponent<BikeCamera>();
        view = camObject->GetComponent<Camera>();
        lights = bikeObject->GetComponent<PoliceLights>();
        ASSERT_TRUE(cam && view && lights);
        Frames(1);  // the camera starts on its first frame
    }
    Vector3 Pivot() const { return bikeObject->transform()->position() + Vector3{0, cam->height, 0}; }
    int Notices(const std::string& name, const std::string& param) const {
        int n = 0;
        for (auto& h : services_->host->Notices()) n += h.name == name && h.parameter == param;
        return n;
    }
    Button* ButtonAt(const char* path) { return GameObject::Find(path)->GetComponent<Button>(); }
    void Tap(const char* key) {
        Input::PressKey(key);
        Frames(1);
        Input::ReleaseKey(key);
        Frames(1);
    }

    GameObject* camObject = nullptr;
    BikeCamera* cam = nullptr;
    Camera* view = nullptr;
    PoliceLights* lights = nullptr;
};

// ---- following ---------------------------------------------------------------------------------

TEST_F(BikeCameraTest, FollowsFromBehindAndAboveAndTurnsSmoothlyWithTheBike) {
    ASSERT_EQ(cam->target.Get(), bikeObject->transform());
    Seconds(1);
    Transform* me = camObject->transform();
    Vector3 fromPivot = me->position() - Pivot();
    EXPECT_NEAR(fromPivot.magnitude(), cam->distance, 0.01f);
    EXPECT_NEAR(fromPivot.y, cam->distance * std::sin(cam->Angle * Mathf::Deg2Rad), 0.01f);
    EXPECT_LT(Vector3::Dot(fromPivot, bikeObject->transform()->forward()), -4.0f);  // behind
    EXPECT_NEAR(me->eulerAngles().x, cam->Angle, 0.01f);
    EXPECT_NEAR(me->eulerAngles().z, 0.0f, 0.01f);

    // The bike turns on the spot: the camera swings round after it, not at once.
    Place(bikeObject->transform()->position(), 90);
    Frames(1);
    float first = AngleGap(Yaw(me), 90);
    EXPECT_GT(first, 60.0f);
    Frames(10);
    float later = AngleGap(Yaw(me), 90);
    EXPECT_LT(later, first);
    EXPECT_GT(later, 1.0f);
    Seconds(3);
    EXPECT_LT(AngleGap(Yaw(me), 90), 0.5f);
    EXPECT_NEAR((me->position() - Pivot()).magnitude(), cam->distance, 0.01f);
}

TEST_F(BikeCameraTest, ViewWidensWithSpeedFromSixtyToNinetyDegrees) {
    struct Case {
        float metresPerSecond, fov;
    };
    // speed = 2.7 × body speed; view = speed / 10 + 60, held within 60 … 90
    for (Case c : {Case{0, 60}, Case{10, 62.7f}, Case{37, 69.99f}, Case{100, 87}, Case{112, 90}, Case{200, 90}}) {
        Place({0, 30, 0});
        body->SetVelocity({0, 0, c.metresPerSecond});
        Frames(1);
        EXPECT_NEAR(view->fieldOfView, std::clamp(bike->speed / 10 + 60, 60.0f, 90.0f), 1e-4f);
        EXPECT_NEAR(view->fieldOfView, c.fov, 0.6f) << "at " << c.metresPerSecond << " m/s";
    }
}

TEST_F(BikeCameraTest, AWallBehindTheBikeBringsTheCameraToTheWall) {
    // Facing away from the wall, 1.5 m in front of its face.
    Place({-30, 0.9f, 152});
    Seconds(1);
    Transform* me = camObject->transform();
    const Vector3 direction = me->rotation() * Vector3::back();
    const float d = (me->position() - Pivot()).magnitude();
    EXPECT_LT(d, 2.0f);
    EXPECT_GT(me->position().z, 150.5f - 1e-3f);  // on the bike's side of the wall
    EXPECT_NEAR(d, cam->LineOfSightDistance(Pivot(), direction), 1e-3f);
    // Along the same direction as an open view.
    EXPECT_GT(Vector3::Dot((me->position() - Pivot()).normalized(), direction), 0.9999f);

    // A layer outside the mask, or a trigger, does not block the view.
    const int mask = cam->lineOfSightMask;
    cam->lineOfSightMask = 1 << 4;
    EXPECT_FLOAT_EQ(cam->LineOfSightDistance(Pivot(), direction), cam->distance);
    cam->lineOfSightMask = 0;
    EXPECT_FLOAT_EQ(cam->LineOfSightDistance(Pivot(), direction), cam->distance);
    cam->lineOfSightMask = mask;
    GameObject::Find("/Wall")->GetComponent<BoxCollider>()->SetTrigger(true);
    Frames(1);
    EXPECT_NEAR((me->position() - Pivot()).magnitude(), cam->distance, 0.01f);
}

// ---- views -------------------------------------------------------------------------------------

TEST_F(BikeCameraTest, CameraButtonCyclesTheViewpointsAndWrapsWithANoticeEachTime) {
    ASSERT_EQ(cam->cameraSwitchView.size(), 2u);
    ASSERT_EQ(cam->BikerMan.Get(), bike->bikeSetting.bikerMan.Get());
    int expected[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        cam->CameraSwitch();
        EXPECT_EQ(cam->Switch, expected[i]);
    }
    EXPECT_EQ(Notices("ADShowNative", "108"), 4);
    // At a viewpoint the camera stands on it and turns towards its rotation.
    Frames(1);
    Transform* chase = cam->cameraSwitchView[0].Get();
    EXPECT_LT(Vector3::Distance(camObject->transform()->position(), chase->position()), 1e-4f);
    Seconds(2);
    EXPECT_LT(Quaternion::Angle(camObject->transform()->rotation(), chase->rotation()), 0.5f);

    // The C key moves on without a notice; with no viewpoints the view stays the follow view.
    Tap("c");
    EXPECT_EQ(cam->Switch, 2);
    Tap("c");
    EXPECT_EQ(cam->Switch, 0);
    EXPECT_EQ(Notices("ADShowNative", "108"), 4);
    cam->cameraSwitchView.clear();
    cam->CameraSwitch();
    EXPECT_EQ(cam->Switch, 0);
}

TEST_F(BikeCameraTest, AfterACrashTheCameraStaysAndWatchesTheRiderEvenFromAViewpoint) {
    cam->CameraSwitch();
    Frames(2);
    HoldCrash(true);
    Frames(1);
    const Vector3 where = camObject->transform()->position();
    Seconds(1);
    Transform* me = camObject->transform();
    EXPECT_LT(Vector3::Distance(me->position(), where), 1e-4f);
    Vector3 toRider = (cam->BikerMan->position() - me->position()).normalized();
    EXPECT_GT(Vector3::Dot(me->forward(), toRider), 0.9999f);
    HoldCrash(false);
}

// ---- reset -------------------------------------------------------------------------------------

TEST_F(BikeCameraTest, ResetLiftsTheBikeUprightAlongTheCameraAndThenWaitsTwoSeconds) {
    Seconds(1);
    const float yaw = Yaw(camObject->transform());
    cam->RestBike();
    EXPECT_FLOAT_EQ(cam->restTime, 2.0f);
    EXPECT_LT(Quaternion::Angle(body->rotation(), Quaternion::Euler(0, yaw, 0)), 0.01f);
    Frames(1);
    const float lift = body->velocity().y;
    EXPECT_GT(lift, 0.9f * 500000.0f * 0.02f / body->mass);  // 500000 N for one 0.02-s step

    // A second press within the cool-down does nothing.
    Seconds(1);
    const float left = cam->restTime;
    EXPECT_NEAR(left, 1.0f, 0.03f);
    const float vy = body->velocity().y;
    cam->RestBike();
    Frames(1);
    EXPECT_LT(body->velocity().y - vy, 0.1f * lift) << "no second lift";
    EXPECT_NEAR(cam->restTime, left - 0.02f, 1e-4f);

    // The cool-down stands still while the camera is off (the officer on foot).
    camObject->SetActive(false);
    Seconds(3);
    EXPECT_NEAR(cam->restTime, left - 0.02f, 1e-4f);
    camObject->SetActive(true);
    Seconds(1.2f);
    EXPECT_EQ(cam->restTime, 0.0f);
    Tap("g");  // the keyboard's reset, then two frames of cool-down
    EXPECT_NEAR(cam->restTime, 2.0f - 0.04f, 1e-4f);
}

// ---- dashboard ---------------------------------------------------------------------------------

TEST_F(BikeCameraTest, DashboardShowsSpeedGearNeedleAndBoost) {
    Text* speedText = cam->BikeUI.speedText.Get();
    Text* gear = cam->BikeUI.GearText.Get();
    Transform* needle = cam->BikeUI.tachometerNeedle->transform();
    Transform* bar = cam->BikeUI.barShiftGUI->transform();
    ASSERT_TRUE(speedText && gear);
    struct Case {
        bool automatic, neutral;
        int gear;
        float speed;
        const char* shown;
        Color colour;
    };
    const Color green = Color::green(), red = Color::red(), white = Color::white();
    const Case cases[] = {
        {true, false, 3, 57.9f, "3", green},   {true, false, 0, 10, "R", red},
        {true, false, 1, 0.5f, "N", white},    {true, false, 0, 0, "N", white},
        {true, false, 5, 1.01f, "5", green},   {false, true, 0, 0, "N", white},
        {false, true, 0, 30, "N", white},      {false, false, 2, 0, "2", green},
        {false, false, 0, 0, "R", red},        {false, false, 0, 20, "R", red},
    };
    for (const Case& c : cases) {
        bike->bikeSetting.automaticGear = c.automatic;
        bike->NeutralGear = c.neutral;
        bike->currentGear = c.gear;
        bike->speed = c.speed;
        cam->Update();  // the dashboard as this frame's values stand, without another physics step
        EXPECT_EQ(gear->text, c.shown) << c.automatic << " gear " << c.gear << " speed " << c.speed;
        EXPECT_EQ(gear->color, c.colour) << c.shown;
        EXPECT_EQ(speedText->text, std::to_string(static_cast<int>(c.speed)));
        EXPECT_EQ(cam->gearst, c.gear);
    }

    struct Needle {
        float rpm, angle;
    };
    // angle = rpm / 20 − 175 within −180 … 90; the needle turns by minus that about z
    for (Needle n : {Needle{700, -140}, Needle{4000, 25}, Needle{5200, 85}, Needle{5500, 90}, Needle{9000, 90},
                     Needle{0, -175}, Needle{-200, -180}}) {
        bike->motorRPM = n.rpm;
        cam->Update();
        EXPECT_FLOAT_EQ(cam->thisAngle, n.angle);
        EXPECT_LT(Quaternion::Angle(needle->rotation(), Quaternion::Euler(0, 0, -n.angle)), 0.01f) << n.rpm;
    }
    for (float boost : {100.0f, 37.0f, 0.0f}) {
        bike->powerShift = boost;
        cam->Update();
        EXPECT_FLOAT_EQ(bar->localScale().x, boost / 100);
        EXPECT_FLOAT_EQ(bar->localScale().y, 1);
    }
}

TEST_F(BikeCameraTest, DashboardFollowsARealRide) {
    Throttle(1);
    Seconds(12);
    Frames(1);
    EXPECT_GT(bike->speed, 80);
    EXPECT_EQ(cam->BikeUI.speedText->text, std::to_string(static_cast<int>(bike->speed)));
    EXPECT_EQ(cam->BikeUI.GearText->text, std::to_string(bike->currentGear));
    EXPECT_FLOAT_EQ(cam->thisAngle, std::clamp(bike->motorRPM / 20 - 175, -180.0f, 90.0f));
    Boost(true);
    Seconds(1);
    EXPECT_LT(bike->powerShift, 100);
    EXPECT_FLOAT_EQ(cam->BikeUI.barShiftGUI->transform()->localScale().x, bike->powerShift / 100);
}

// ---- on-screen riding controls -----------------------------------------------------------------

TEST_F(BikeCameraTest, ScreenControlsRideTheBikeAndTheKeyboardTakesItBack) {
    struct Hold {
        const char* path;
        float BikeControl::*value;
        float pressed;
    };
    // Each control as the scene binds it: the value while held, 0 once released.
    for (Hold h : {Hold{"/RideCanvas/Throttle", &BikeControl::accelFwd, 1},
                   Hold{"/RideCanvas/Brake", &BikeControl::accelBack, -1},
                   Hold{"/RideCanvas/SteerLeft", &BikeControl::steerAmount, -1},
                   Hold{"/RideCanvas/SteerRight", &BikeControl::steerAmount, 1}}) {
        Button* b = ButtonAt(h.path);
        b->PointerDown();
        EXPECT_EQ(bike->*h.value, h.pressed) << h.path;
        b->PointerUp();
        EXPECT_EQ(bike->*h.value, 0) << h.path;
    }
    struct Toggle {
        const char* path;
        bool BikeControl::*value;
    };
    for (Toggle t : {Toggle{"/RideCanvas/HandBrake", &BikeControl::brake}, Toggle{"/RideCanvas/Boost", &BikeControl::shift}}) {
        ButtonAt(t.path)->PointerDown();
        EXPECT_TRUE(bike->*t.value) << t.path;
        ButtonAt(t.path)->PointerUp();
        EXPECT_FALSE(bike->*t.value) << t.path;
    }

    // Throttle and steering held together ride the bike round to the right.
    ASSERT_EQ(bike->controlMode, ControlMode::simple);
    ButtonAt("/RideCanvas/Throttle")->PointerDown();
    ButtonAt("/RideCanvas/SteerRight")->PointerDown();
    Frames(1);
    EXPECT_EQ(bike->controlMode, ControlMode::touch);
    // Yaw grows clockwise (to the right) frame after frame: the bike circles.
    float turned = 0, yaw = Yaw(bikeObject->transform());
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const float now = Yaw(bikeObject->transform());
        turned += Mathf::DeltaAngle(yaw, now);
        yaw = now;
    }
    EXPECT_GT(bike->speed, 15);
    EXPECT_GT(bike->steer, 0.9f);
    EXPECT_GT(turned, 180) << "three seconds at full right lock take the bike more than half way round";
    ButtonAt("/RideCanvas/Throttle")->PointerUp();
    ButtonAt("/RideCanvas/SteerRight")->PointerUp();
    // Brake held: the bike stops, then backs away in reverse.
    ButtonAt("/RideCanvas/Brake")->PointerDown();
    int frames = 0;
    for (; frames < 150 && bike->speed >= 1; ++frames) Frames(1);
    EXPECT_LT(frames, 150) << "the brake stops the bike within 3 s";
    Seconds(2.5f);
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_TRUE(bike->Backward);
    EXPECT_GT(bike->speed, 10);
    ButtonAt("/RideCanvas/Brake")->PointerUp();
    Seconds(5);  // released: the bike brakes itself to a stop
    EXPECT_LT(bike->speed, 1);

    // Released controls leave the screen in charge until a riding key is held.
    EXPECT_EQ(bike->controlMode, ControlMode::touch);
    Throttle(1);
    Frames(2);
    EXPECT_EQ(bike->controlMode, ControlMode::simple);
    Seconds(3);
    EXPECT_GT(bike->speed, 20);
    EXPECT_GE(bike->currentGear, 1);
}

// ---- police lights -----------------------------------------------------------------------------

bool On(const std::vector<Ref<Light>>& lamps) {
    bool any = false, all = true;
    for (auto& l : lamps) {
        any = any || l->enabled();
        all = all && l->enabled();
    }
    EXPECT_EQ(any, all) << "lamps of one colour flash together";
    return all;
}

TEST_F(BikeCameraTest, LampsFlashRedRedBlueBlueInTwelvePhases) {
    ASSERT_EQ(lights->RedLights.size(), 2u);
    ASSERT_EQ(lights->BlueLights.size(), 2u);
    // The first frame after creation is phase 1 (the fixture ran it).
    EXPECT_EQ(lights->lightNum, 1);
    EXPECT_TRUE(On(lights->RedLights));
    EXPECT_FALSE(On(lights->BlueLights));
    // Frames of 0.05 s are one phase each at 20 phases per second.
    const bool red[] = {false, true, false, false, false, false, false, false, false, false, false, true};
    const bool blue[] = {false, false, false, true, false, true, false, false, false, false, false, false};
    for (int i = 0; i < 12; ++i) {
        engine->Frame(0.05f);
        const int phase = (i + 1) % 12 + 1;
        EXPECT_EQ(lights->lightNum, phase);
        EXPECT_EQ(On(lights->RedLights), red[i]) << "phase " << phase;
        EXPECT_EQ(On(lights->BlueLights), blue[i]) << "phase " << phase;
    }
}

TEST_F(BikeCameraTest, LightsOffDarkenTheLampsAndMuteTheSirenWithAFreshClipForNextTime) {
    AudioSource* siren = lights->policeSiren.Get();
    ASSERT_TRUE(siren && siren->clip);
    EXPECT_TRUE(siren->isPlaying());
    EXPECT_FALSE(siren->mute);
    const auto& clips = lights->policeAudioClips;
    EXPECT_NE(std::find(clips.begin(), clips.end(), siren->clip), clips.end());

    // The button: first use switches off (from the default 1), the second on again.
    const uint64_t plays = siren->playCount();
    cam->PoliceLightSwitch();
    EXPECT_EQ(cam->PLValue, 0);
    EXPECT_FALSE(lights->activeLight);
    Frames(1);
    EXPECT_TRUE(siren->mute);
    EXPECT_TRUE(siren->isPlaying());  // running silently
    EXPECT_EQ(siren->playCount(), plays + 1);  // a new pick starts from its beginning
    const int phase = lights->lightNum;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_FALSE(On(lights->RedLights));
        EXPECT_FALSE(On(lights->BlueLights));
    }
    EXPECT_EQ(lights->lightNum, phase);  // frozen
    EXPECT_EQ(siren->playCount(), plays + 1);  // picked once per switch-off

    // A single-clip list always plays that clip.
    const auto only = clips[1];
    Tap("e");  // on
    EXPECT_EQ(cam->PLValue, 1);
    EXPECT_FALSE(siren->mute);
    lights->policeAudioClips = {only};
    Tap("e");  // off
    EXPECT_TRUE(siren->mute);
    EXPECT_EQ(siren->clip, only);
    cam->PoliceLightSwitch();  // on
    Frames(1);
    EXPECT_FALSE(siren->mute);
    EXPECT_TRUE(siren->isPlaying());
    EXPECT_EQ(siren->clip, only);
    EXPECT_NE(lights->lightNum, phase == 12 ? 12 : phase);  // running again

    // A siren that stopped starts again while the lights are on.
    siren->Stop();
    Frames(1);
    EXPECT_TRUE(siren->isPlaying());
}

TEST_F(BikeCameraTest, LightsButtonWithoutPoliceLightsChangesNothing) {
    lights->SetEnabled(false);
    Engine::Current().Destroy(lights);
    Frames(1);
    cam->PoliceLightSwitch();
    EXPECT_EQ(cam->PLValue, 1);
}

// ---- bike switch -------------------------------------------------------------------------------

TEST_F(BikeCameraTest, BikeSwitchHandsCameraAndControlsToTheChosenBike) {
    std::string error;
    auto prefab = Prefab::Load("prefabs/police_bike.prefab.json", error);
    ASSERT_TRUE(prefab) << error;
    GameObject* second = Instantiate(*prefab, {10, 0.9f, 0}, Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(second);
    BikeControl* secondBike = second->GetComponent<BikeControl>();
    GameObject* holder = GameObject::Create("Switcher");
    auto* sw = holder->AddComponent<BikeSwitch>();
    sw->Bikes = {bikeObject->transform(), second->transform()};
    sw->MyCamera = camObject->transform();
    Frames(1);
    cam->CameraSwitch();
    ASSERT_EQ(cam->Switch, 1);

    sw->CurrentBikeActive(1);
    EXPECT_EQ(cam->target.Get(), second->transform());
    EXPECT_EQ(cam->Switch, 0);
    EXPECT_FALSE(bike->activeControl);
    EXPECT_TRUE(secondBike->activeControl);
    EXPECT_EQ(cam->BikerMan.Get(), secondBike->bikeSetting.bikerMan.Get());
    ASSERT_EQ(cam->cameraSwitchView.size(), 2u);
    EXPECT_EQ(cam->cameraSwitchView[0].Get(), secondBike->bikeSetting.cameraSwitchView[0].Get());
    Seconds(3);
    EXPECT_LT(AngleGap(Yaw(camObject->transform()), 90), 1.0f);
    cam->BikeAccelForward(1);
    EXPECT_EQ(secondBike->accelFwd, 1);
    EXPECT_EQ(bike->accelFwd, 0);

    // Outside the list: every bike off, the camera as it was.
    cam->CameraSwitch();
    sw->CurrentBikeActive(2);
    EXPECT_FALSE(bike->activeControl);
    EXPECT_FALSE(secondBike->activeControl);
    EXPECT_EQ(cam->target.Get(), second->transform());
    EXPECT_EQ(cam->Switch, 1);
}

}  // namespace
}  // namespace sc::test
