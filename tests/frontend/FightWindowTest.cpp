// The fight on foot in the window: the gameplay scene's container yard (chapter 1, level 7) played
// to the officer on foot, with the tests' own wall added to it (tests/support/TestWall.h): the view
// through his eyes with the crosshair, the ammunition read-out and a shot's impact on the wall, and
// the gangsters coming round the end of the wall along the navigation mesh. Screenshots:
// on_foot_aim.png and fighters_corner.png in the screenshot folder.
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/ui/Button.h"
#include "frontend/PlaySession.h"
#include "frontend/audio/GameAudio.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/PlayerHealth.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWall.h"

namespace sc {
namespace {

class FightWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::OpenTestWindow();
        game_ = std::make_unique<test::GameHarness>(test::GameHarness::Desktop());
        engine_ = &game_->engine();
        audio_ = std::make_unique<GameAudio>(*engine_);
        session_ = std::make_unique<PlaySession>(*window_, *engine_, PlaySession::Hooks{});
    }
    void TearDown() override {
        session_.reset();
        audio_.reset();
        game_.reset();
        window_.reset();
    }
    void Frames(int n) { test::RunFrames(*session_, n); }
    GameObject* Find(const char* path) { return SceneLoader::FindLive(path); }
    // A point by the wall (its 12 m run north-south, faces at ±0.2): `across` east of its middle
    // line, `along` north of its middle, `up` over the ground it stands on.
    Vector3 ByWall(float across, float up, float along) {
        GameObject* wall = Find("/Levels/L7/Wall");
        const Vector3 w = wall ? wall->transform()->position() : Vector3{};
        return {w.x + across, w.y - 1.5f + up, w.z + along};
    }
    bool Shown(const char* path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    void Press(const char* path) {
        GameObject* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        g->GetComponent<Button>()->onClick.Invoke();
    }
    // The seventh level from the menus with the wall among its objects, off the bike and standing.
    void OnFootInL7() {
        engine_->SetSceneSource([](const std::string& name, int index, std::vector<std::string>& errs) {
            if (name != "GamePlay") return std::make_unique<Scene>(name, index);
            const char* path = "scenes/GamePlay.scene.json";
            Json doc = Json::parse(std::ifstream(SceneLoader::ResolveContentPath(path)));
            if (!levelfiles::Assemble(doc, path, errs)) return std::unique_ptr<Scene>();
            test::AddTestWall(doc, "L7");
            return SceneLoader::LoadJson(doc, path, "GamePlay", index, errs);
        });
        GameManager& gm = *GameManager::Instance();
        gm.isSimpleMode = true;
        gm.CurrentLevel = 7;
        gm.CurrentBike = 1;
        gm.CurrentChracter = 1;
        gm.SessionStatus = 1;
        ASSERT_TRUE(engine_->LoadSceneNow("GamePlay"));
        std::string nav;
        ASSERT_TRUE(test::RebuildNavigation(*engine_, nav)) << nav;
        for (int i = 0; i < 400 && !Shown("/HUD/InstructionPanel"); ++i) Frames(1);
        ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
        Press("/HUD/InstructionPanel/Close");
        Frames(200);  // the mount's own fade first
        Press("/HUD/Controls/Riding/BikeExit");
        body_ = LevelManager::Instance()->PlayerMain->transform()->Find("FPS Player")->gameObject();
        for (int i = 0; i < 600 && !body_->activeInHierarchy(); ++i) Frames(1);
        ASSERT_TRUE(body_->activeInHierarchy());
        Frames(320);  // the dismount's uncover
        body_->GetComponent<PlayerHealth>()->hitPoints = 1e6f;  // the pictures, not the fight
    }
    void Place(Vector3 at, Vector3 lookAt) {
        body_->transform()->SetPosition(at);
        Transform* root = LevelManager::Instance()->PlayerMain->transform();
        const Vector3 d = lookAt - at;
        // Turned about where he stands: the root may have been left at the spawn, far from him.
        root->SetRotation(Quaternion::Euler({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
        body_->transform()->SetPosition(at);
        body_->GetComponent<FirstPersonController>()->pitch =
            -std::atan2(d.y - 1.6f, std::hypot(d.x, d.z)) * 57.29578f;
        Frames(3);
    }
    Screenshot Shot(const char* file) {
        session_->Step(1.0f / 60);
        Screenshot s = session_->Capture();
        session_->Present();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        return s;
    }

    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<test::GameHarness> game_;
    Engine* engine_ = nullptr;
    std::unique_ptr<GameAudio> audio_;
    std::unique_ptr<PlaySession> session_;
    GameObject* body_ = nullptr;
};

TEST_F(FightWindow, OnFootTheCrosshairAndTheAmmunitionShowOverTheView) {
    OnFootInL7();
    Place(ByWall(-2.1f, 0, 3), ByWall(-0.2f, 1.6f, 3.3f));
    Input::PressKey("f");
    Frames(1);
    Input::ReleaseKey("f");
    Frames(2);
    const Screenshot s = Shot("on_foot_aim.png");
    // The crosshair's arms are white, just off the middle of the screen.
    int white = 0;
    for (int dy = -18; dy <= 18; ++dy) {
        const uint8_t* px = s.At(s.width / 2, s.height / 2 + dy);
        if (px[0] > 220 && px[1] > 220 && px[2] > 220) ++white;
    }
    EXPECT_GE(white, 10) << "the crosshair's upright arms";
    EXPECT_TRUE(Shown("/HUD/Display/Weapon/Ammo/Text"));
}

TEST_F(FightWindow, TheGangstersComeRoundTheEndOfTheWall) {
    OnFootInL7();
    // West of the wall, looking past its northern end; the gangsters start behind it.
    Place(ByWall(-4.2f, 0, 3.0f), ByWall(0.3f, 1.2f, 7.5f));
    const Vector3 starts[] = {ByWall(2.8f, 0, 2.0f), ByWall(3.5f, 0, 3.4f), ByWall(4.1f, 0, 4.8f)};
    std::vector<Fighter*> group;
    for (int i = 0; i < 3; ++i) {
        GameObject* g = Find(("/Levels/L7/Gangsters/Gangster" + std::to_string(i + 1)).c_str());
        ASSERT_NE(g, nullptr);
        g->transform()->SetPosition(starts[i]);
        group.push_back(g->GetComponent<Fighter>());
    }
    Frames(2);
    for (Fighter* f : group) f->Attackinbetween();
    // Until the first of them is round the end, on his side of the wall.
    bool round = false;
    for (int i = 0; i < 600 && !round; ++i) {
        Frames(1);
        for (Fighter* f : group) {
            const Vector3 p = f->transform()->position() - ByWall(0, 0, 0);
            round = round || (std::abs(p.z) > 6.2f && p.x < -0.4f);
        }
    }
    ASSERT_TRUE(round);
    Frames(20);
    Shot("fighters_corner.png");
}

}  // namespace
}  // namespace sc
