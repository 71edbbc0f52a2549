// On-screen riding controls as the content binds them: buttons whose press and release call a
// receiver's operations with the values the bike expects (throttle 1 / 0, brake -1 / 0,
// steering -1 / +1 / 0, hand brake on / off), held by several fingers at once.

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/ui/UiTypes.h"
#include "frontend/PlaySession.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {

// Receives the riding operations, as the bike camera does, and keeps what it was told.
class RideReceiver : public Component {
public:
    float accelFwd = 0, accelBack = 0, steerAmount = 0;
    bool brake = false;
    template <class V>
    void Reflect(V& v) {
        v.Operation("BikeAccelForward", &RideReceiver::BikeAccelForward);
        v.Operation("BikeAccelBack", &RideReceiver::BikeAccelBack);
        v.Operation("BikeSteer", &RideReceiver::BikeSteer);
        v.Operation("BikeHandBrake", &RideReceiver::BikeHandBrake);
    }
    void BikeAccelForward(float a) { accelFwd = a; }
    void BikeAccelBack(float a) { accelBack = a; }
    void BikeSteer(float a) { steerAmount = a; }
    void BikeHandBrake(bool on) { brake = on; }
};

namespace {

Json Control(const char* name, float x, float y, const char* op, Json down, Json up) {
    auto call = [&](Json arg) {
        return Json::array(
            {Json{{"target", {{"ref", "/Bike"}, {"component", "RideReceiver"}}}, {"operation", op}, {"arg", arg}}});
    };
    return Json{
        {"name", name},
        {"components", Json::array({Json{{"type", "RectTransform"},
                                         {"fields",
                                          {{"anchorMin", {0, 0}},
                                           {"anchorMax", {0, 0}},
                                           {"anchoredPosition", {x, y}},
                                           {"sizeDelta", {140, 140}}}}},
                                    Json{{"type", "Image"}, {"fields", {{"color", {0.3, 0.3, 0.3, 0.6}}}}},
                                    Json{{"type", "Button"},
                                         {"fields", {{"onPointerDown", call(down)}, {"onPointerUp", call(up)}}}}})}};
}

TEST(RidingControls, PressAndReleaseDeliverTheBikesValuesWithSeveralFingers) {
    TypeRegistry::Instance().Register<RideReceiver>("RideReceiver");
    auto window = test::OpenTestWindow();
    test::GameHarness game;
    Engine& engine = game.engine();
    // Left 100/250, right side 1030/1180 units from the left, all 100 up.
    Json doc{{"scene", "Controls"},
             {"objects",
              Json::array(
                  {Json{{"name", "Camera"}, {"components", Json::array({Json{{"type", "Camera"}}})}},
                   Json{{"name", "Bike"}, {"components", Json::array({Json{{"type", "RideReceiver"}}})}},
                   Json{{"name", "Canvas"},
                        {"components", Json::array({Json{{"type", "Canvas"}}, Json{{"type", "RectTransform"}}})},
                        {"children", Json::array({Control("Left", 100, 100, "BikeSteer", -1, 0),
                                                  Control("Right", 250, 100, "BikeSteer", 1, 0),
                                                  Control("Brake", 1030, 100, "BikeAccelBack", -1, 0),
                                                  Control("Throttle", 1180, 100, "BikeAccelForward", 1, 0),
                                                  Control("HandBrake", 1180, 260, "BikeHandBrake", true, false)})}}})}};
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadJson(doc, "controls.scene.json", "Controls", -1, errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    engine.ReplaceActiveScene(std::move(scene));
    auto* bike = GameObject::Find("/Bike")->GetComponent<RideReceiver>();
    ASSERT_NE(bike, nullptr);
    PlaySession session(*window, engine, {});
    auto frame = [&] {
        session.Step(1.0f / 60);
        session.Present();
    };
    frame();

    // Throttle and steering right with two thumbs, then the hand brake with a third finger.
    session.HandleEvent(test::FingerEvent(SDL_FINGERDOWN, 1, 1180, 620));
    session.HandleEvent(test::FingerEvent(SDL_FINGERDOWN, 2, 250, 620));
    frame();
    EXPECT_EQ(bike->accelFwd, 1);
    EXPECT_EQ(bike->steerAmount, 1);
    session.HandleEvent(test::FingerEvent(SDL_FINGERDOWN, 3, 1180, 460));
    frame();
    EXPECT_TRUE(bike->brake);
    // Steering thumb lifts: straight ahead, throttle still open.
    session.HandleEvent(test::FingerEvent(SDL_FINGERUP, 2, 250, 620));
    session.HandleEvent(test::FingerEvent(SDL_FINGERUP, 3, 1180, 460));
    frame();
    EXPECT_EQ(bike->steerAmount, 0);
    EXPECT_FALSE(bike->brake);
    EXPECT_EQ(bike->accelFwd, 1);
    // Brake pressed with the throttle still held: both values stand, the bike decides.
    session.HandleEvent(test::FingerEvent(SDL_FINGERDOWN, 4, 1030, 620));
    frame();
    EXPECT_EQ(bike->accelBack, -1);
    EXPECT_EQ(bike->accelFwd, 1);
    session.HandleEvent(test::FingerEvent(SDL_FINGERUP, 1, 1180, 620));
    session.HandleEvent(test::FingerEvent(SDL_FINGERUP, 4, 1030, 620));
    frame();
    EXPECT_EQ(bike->accelFwd, 0);
    EXPECT_EQ(bike->accelBack, 0);
    // Left with the mouse.
    session.HandleEvent(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 620));
    EXPECT_EQ(bike->steerAmount, -1);
    session.HandleEvent(test::MouseEvent(SDL_MOUSEBUTTONUP, 100, 620));
    EXPECT_EQ(bike->steerAmount, 0);
    Screenshot s = session.Capture();
    s.SavePng(test::ScreenshotDir() + "/riding_controls.png");
}

}  // namespace
}  // namespace sc
