// A game pad in the real gameplay scene: SDL's virtual joystick, plugged in while the level runs,
// closes the instruction (the menu's back), rides the bike on the right trigger, gets off with
// its shoulder button, walks on the left stick and turns on the right one; the keyboard works
// beside it, with a remapped key in place of its default. Unplugged, nothing it held stays held.

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "frontend/PlaySession.h"
#include "game/bike/BikeCamera.h"
#include "game/level/LevelManager.h"
#include "game/settings/DeviceWatch.h"
#include "game/state/GameManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

TEST(GamepadInWindow, AVirtualPadRidesGetsOffAndWalksBesideTheKeyboard) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        LogCapture& log = game.log();
        PlaySession session(*window, engine, {});
        session.SetShadows(false);  // the software renderer's dearest part; this test is about input
        session.SessionHooks().menuMode = [] { return DeviceWatch::MenuHasPad(); };
        session.SessionHooks().padContext = [] { return DeviceWatch::Context(); };
        ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                session.PollEvents();
                session.Step(1.0f / 60);
                session.Present();
            }
        };
        auto shown = [](const char* path) {
            GameObject* g = SceneLoader::FindLive(path);
            return g && g->activeInHierarchy();
        };
        for (int i = 0; i < 300 && !shown("/HUD/InstructionPanel"); ++i) frames(1);
        ASSERT_TRUE(shown("/HUD/InstructionPanel"));
        frames(60);

        // Plugged in while playing.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr);
        auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
            SDL_JoystickSetVirtualAxis(joy, a, v);
            SDL_GameControllerUpdate();
        };
        auto button = [&](SDL_GameControllerButton b, bool down) {
            SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0);
            SDL_GameControllerUpdate();
        };
        // A virtual trigger at rest sits at the bottom of its range.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        frames(2);
        ASSERT_EQ(session.PadCount(), 1);

        // The instruction is a menu: the pad's back closes it.
        button(SDL_CONTROLLER_BUTTON_B, true);
        frames(1);
        button(SDL_CONTROLLER_BUTTON_B, false);
        frames(2);
        ASSERT_FALSE(shown("/HUD/InstructionPanel"));

        LevelManager* lm = LevelManager::Instance();
        ASSERT_NE(lm, nullptr);
        GameObject* bike = lm->CurrentBike.Get();
        ASSERT_NE(bike, nullptr);
        const Vector3 start = bike->transform()->position();
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        frames(180);
        EXPECT_GT((bike->transform()->position() - start).magnitude(), 5.0f) << "the trigger is the throttle";
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        frames(2);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

        // The keyboard at the same time, with the camera moved from C to V.
        BikeCamera* cam = SceneLoader::FindLive("/Camera")->GetComponent<BikeCamera>();
        Bindings::SetKey("camera", "v");
        auto tap = [&](SDL_Keycode k) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            session.HandleEvent(e);
            frames(1);
            e.type = SDL_KEYUP;
            session.HandleEvent(e);
            frames(1);
        };
        const int view = cam->Switch;
        tap(SDLK_c);
        EXPECT_EQ(cam->Switch, view) << "C no longer changes the view";
        tap(SDLK_v);
        EXPECT_NE(cam->Switch, view) << "V does";
        Bindings::ResetToDefaults();
        tap(SDLK_c);

        // Off the bike with the right shoulder, then the sticks walk and turn.
        button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        frames(1);
        button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
        frames(150);
        ASSERT_TRUE(lm->IsEqipedMode);
        Transform* body = lm->PlayerMain->transform()->Find("FPS Player");
        ASSERT_NE(body, nullptr);
        const Vector3 foot = body->position();
        const Vector3 facing = body->forward();
        axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        frames(120);
        axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        const Vector3 walked = body->position() - foot;
        EXPECT_GT(Vector3::Dot(walked, facing), 1.0f) << "the left stick walks forward";
        axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        frames(60);
        axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        frames(2);
        const float turned = std::acos(std::clamp(Vector3::Dot(facing, body->forward()), -1.0f, 1.0f)) * 57.3f;
        EXPECT_GT(turned, 20.0f) << "the right stick turns";

        // Unplugged while the stick is pushed: nothing stays held.
        axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        frames(2);
        EXPECT_NE(Input::GetAxisRaw("Vertical"), 0.0f);
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        frames(2);
        EXPECT_EQ(session.PadCount(), 0);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
        session.Capture().SavePng(test::ScreenshotDir() + "/pad_on_foot.png");
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    Bindings::ResetToDefaults();
}

}  // namespace
}  // namespace sc
