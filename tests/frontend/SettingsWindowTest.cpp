// The settings panel in the main menu, clicked as a player would: opened from SETTINGS, a value
// stepped and saved at once, the controls page with a key rebound, a clash shown, the defaults put
// back; then the pad moves a visible focus over it and its back button closes it. The pictures
// are the documentation's.

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Bindings.h"
#include "frontend/PlaySession.h"
#include "game/settings/DeviceWatch.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsScreen.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

// Plays one long scenario through a window, a GameHarness and a PlaySession, each step starting
// from the state the last one left, so the order of steps matters. Input goes in as clicks, key
// events and a virtual pad's buttons, and frames run after each so that the panel has reacted
// before the next check. Results are read back from label texts found by scene path, from
// SettingsService and Bindings, and from settings.json. ReadFile returns that file whole, or an
// empty string if it can't be opened.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsInWindow, ThePanelChangesAndSavesSettingsRebindsKeysAndAnswersThePad) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        LogCapture& log = game.log();
        SettingsService::Load();
        PlaySession session(*window, engine, {});
        session.SessionHooks().menuMode = [] { return DeviceWatch::MenuHasPad(); };
        ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
        // The step is fixed at 1/60 s, so the session is handed the same time per frame however
        // fast the machine runs.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                session.PollEvents();
                session.Step(1.0f / 60);
                session.Present();
            }
        };
        // Positions are pixels of the test window, so moving a button in the layout means changing
        // the numbers here.
        auto click = [&](int x, int y) {
            test::ClickAt(session, x, y);
            frames(2);
        };
        // The event goes straight to the session instead of SDL's queue. Press and release each
        // get a frame of their own, and the release reuses the event so that it carries the same
        // key.
        auto key = [&](SDL_Keycode k) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            session.HandleEvent(e);
            frames(1);
            e.type = SDL_KEYUP;
            session.HandleEvent(e);
            frames(1);
        };
        // A path that isn't live gives "(missing)", which fails a comparison with a readable
        // message. An object that is found must have a Text component.
        auto text = [](const std::string& path) {
            GameObject* g = SceneLoader::FindLive(path);
            return g ? g->GetComponent<Text>()->text : std::string("(missing)");
        };
        frames(5);
        click(321, 62);  // SETTINGS, top left beside EXIT
        ASSERT_TRUE(SettingsScreen::AnyOpen());
        const std::string box = "/Settings/Panel/Box/";
        EXPECT_EQ(text(box + "Page1/Row1/Value"), "80%");
        click(1084, 186);  // the music row's ">"
        // One press is a step of 0.1: 0.8 shown as 80% becomes 0.9 shown as 90%. Label, value in
        // memory and file are checked apart.
        EXPECT_EQ(text(box + "Page1/Row1/Value"), "90%");
        EXPECT_FLOAT_EQ(SettingsService::Current().musicVolume, 0.9f);
        EXPECT_NE(ReadFile(game.dataDir() / "settings.json").find("\"musicVolume\": 0.9"), std::string::npos)
            << "saved at once";
        session.Capture().SavePng(test::ScreenshotDir() + "/settings.png");

        click(760, 119);  // CONTROLS
        const std::string camera = box + "Page2/Action9/Key/Label", lights = box + "Page2/Action10/Key/Label";
        EXPECT_EQ(text(camera), "C");
        click(361, 525);  // the camera's key
        EXPECT_EQ(text(camera), "...");
        EXPECT_TRUE(Bindings::Capturing());
        key(SDLK_l);
        EXPECT_EQ(text(camera), "L");
        EXPECT_EQ(Bindings::Find("camera")->keys, std::vector<std::string>{"l"});
        // A key already in use is accepted, not refused: both actions now hold "l", and Conflicts
        // names the other action.
        click(361, 566);  // the lights' key, onto the same key
        key(SDLK_l);
        EXPECT_EQ(Bindings::Conflicts("camera"), std::vector<std::string>{"lights"});
        EXPECT_NE(text(box + "Prompt").find("use the same key"), std::string::npos) << text(box + "Prompt");
        const Color red = SceneLoader::FindLive(lights)->GetComponent<Text>()->color;
        // White also has a red of 1, so it is the low green that tells the warning colour from
        // plain white text.
        EXPECT_GT(red.r, 0.9f);
        EXPECT_LT(red.g, 0.5f);
        EXPECT_NE(ReadFile(game.dataDir() / "settings.json").find("\"camera\""), std::string::npos);
        session.Capture().SavePng(test::ScreenshotDir() + "/settings_controls.png");
        click(210, 621);  // RESET TO DEFAULTS
        EXPECT_EQ(text(camera), "C");
        EXPECT_TRUE(Bindings::Conflicts("camera").empty());
        EXPECT_EQ(ReadFile(game.dataDir() / "settings.json").find("\"camera\""), std::string::npos);

        // The pad: a focus to move, confirm on it, back closes the panel.
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a virtual joystick description whose version isn't set.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        // SDL takes over a virtual button's state only on an update. Releasing it again lets the
        // next call count as a new press.
        auto pad = [&](SDL_GameControllerButton b) {
            SDL_JoystickSetVirtualButton(joy, b, 1);
            SDL_GameControllerUpdate();
            frames(1);
            SDL_JoystickSetVirtualButton(joy, b, 0);
            SDL_GameControllerUpdate();
            frames(1);
        };
        // A trigger's raw range starts at -32768, so an axis left at 0 would read as half pulled.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        SDL_GameControllerUpdate();
        frames(2);
        // The controls page is still open, and the focus checks below need the rows of Page1.
        click(520, 119);  // GAME
        pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(session.PadFocusPath(), box + "TabGame") << "the first press shows a focus, on the panel only";
        for (int i = 0; i < 4; ++i) pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        EXPECT_EQ(session.PadFocusPath(), box + "Page1/Row4/Next");
        session.Capture().SavePng(test::ScreenshotDir() + "/settings_pad_focus.png");
        pad(SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(text(box + "Page1/Row4/Value"), "1.25x") << "A pressed the focused button";
        pad(SDL_CONTROLLER_BUTTON_B);
        EXPECT_FALSE(SettingsScreen::AnyOpen()) << "B is back";
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        frames(2);
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    // The session, harness and window are gone by now, as the inner block has ended.
    SettingsService::ResetForTests();
}

}  // namespace
}  // namespace sc
