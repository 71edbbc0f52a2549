// The bike, character and gun screens in the real window, played with the mouse from the bike
// screen to the gameplay scene: turning the carousel, a refused purchase, coins from a reward
// video, a purchase, select on each screen and the loading overlay. Pictures of each screen land
// in SC_SCREENSHOT_DIR.

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GlyphCollector.h"
#include "frontend/PlaySession.h"
#include "game/bike/OfficerLook.h"
#include "kits/shooter/GunRack.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "game/GameBoot.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CharacterSelectionHandler.h"
#include "game/services/LanguageManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

// Where the canvas puts the controls on a 1280×720 window.
constexpr int kLeft[2] = {84, 350};
constexpr int kRight[2] = {778, 350};
constexpr int kBuy[2] = {430, 650};
constexpr int kSelect[2] = {430, 642};
constexpr int kPanelWatch[2] = {475, 472};
constexpr int kPanelOk[2] = {640, 472};

float Brightness(const test::Rgb& c) { return (c.r + c.g + c.b) / 3; }

class LoadoutWindow : public ::testing::Test {
protected:
    void TearDown() override {
        session_.reset();
        window_.reset();
    }

    // The start-up services (a new record), then the bike screen as level selection opens it.
    void Open() {
        window_ = test::OpenTestWindow();
        // Every character the content uses, as the game itself loads its font.
        session_ = std::make_unique<PlaySession>(*window_, *engine_, PlaySession::Hooks{},
                                                 GlyphCollector::FromFolder(ProjectSettings::ContentDir()));
        ASSERT_TRUE(engine_->LoadSceneNow("Loading"));
        Frames(2);
        ASSERT_TRUE(engine_->LoadSceneNow("BikeSelection"));
        Frames(5);
    }
    void Frames(int n) { test::RunFrames(*session_, n); }
    void Click(const int (&at)[2], int frames = 3) {
        test::ClickAt(*session_, at[0], at[1]);
        Frames(frames);
    }
    Screenshot Shot(const std::string& name) {
        Screenshot s = session_->Capture();
        s.SavePng(test::ScreenshotDir() + "/" + name);
        return s;
    }
    static bool Shown(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        EXPECT_NE(g, nullptr) << path;
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<Text>()->text : "";
    }
    std::string Scene() { return engine_->ActiveScene().name(); }
    bool WaitForScene(const std::string& name) {
        for (int i = 0; i < 120 && Scene() != name; ++i) Frames(1);
        return Scene() == name;
    }

    test::GameHarness game_;
    TestServices& services_ = game_.services();
    Engine* engine_ = &game_.engine();
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<PlaySession> session_;
};

TEST_F(LoadoutWindow, FromTheBikeScreenToTheLevelWithTheMouse) {
    Open();
    ASSERT_EQ(Scene(), "BikeSelection");
    const int start = DataHandler::Instance()->Data.coins;
    EXPECT_EQ(TextOf("/Canvas/Coins/Amount"), std::to_string(start));
    EXPECT_TRUE(Shown("/Models/Bike1"));
    EXPECT_TRUE(Shown("/Canvas/Select")) << "the first bike is owned from the start";
    EXPECT_FALSE(Shown("/Canvas/Buy"));
    Shot("loadout_bike.png");

    // The next bike is locked: its price tag and the buy button take the select button's place.
    Click(kRight);
    EXPECT_TRUE(Shown("/Models/Bike2"));
    EXPECT_FALSE(Shown("/Models/Bike1"));
    EXPECT_TRUE(Shown("/Canvas/Buy"));
    EXPECT_FALSE(Shown("/Canvas/Select"));
    Shot("loadout_bike_locked.png");
    Click(kLeft);
    EXPECT_TRUE(Shown("/Models/Bike1"));
    Click(kRight);

    // Not enough coins: the panel covers the screen, nothing is bought.
    const int price = FindObjectOfType<BikeSelectionHandler>()->prices[1];
    ASSERT_LT(start, price);
    Click(kBuy);
    EXPECT_TRUE(Shown("/Canvas/LessCoins"));
    Shot("loadout_bike_not_enough_coins.png");
    EXPECT_EQ(DataHandler::Instance()->Data.coins, start);

    // A video watched to the end pays 2500 on the spot; the buy button stays. Videos until the
    // coins reach the price.
    int coins = start;
    for (int videos = 0; coins < price && videos < 10; ++videos) {
        if (!Shown("/Canvas/LessCoins")) Click(kBuy);
        ASSERT_TRUE(Shown("/Canvas/LessCoins"));
        services_.host->QueueAnswer("TestADShowVideo", "callMsg", "GetCoins");
        Click(kPanelWatch);
        Frames(2);
        coins += 2500;
        EXPECT_FALSE(Shown("/Canvas/LessCoins"));
        EXPECT_EQ(DataHandler::Instance()->Data.coins, coins);
        EXPECT_EQ(TextOf("/Canvas/Coins/Amount"), std::to_string(coins));
        EXPECT_TRUE(Shown("/Canvas/Buy"));
    }

    Click(kBuy);
    EXPECT_TRUE(Shown("/Canvas/Purchased"));
    EXPECT_TRUE(Shown("/Canvas/Select"));
    Shot("loadout_bike_purchased.png");
    EXPECT_EQ(DataHandler::Instance()->Data.coins, coins - price);
    Click(kPanelOk);
    EXPECT_FALSE(Shown("/Canvas/Purchased"));

    Click(kSelect);
    ASSERT_TRUE(WaitForScene("CharacterSelection"));
    Frames(3);
    EXPECT_EQ(GameManager::Instance()->CurrentBike, 2);
    EXPECT_TRUE(Shown("/Models/Officer1"));
    Shot("loadout_character.png");
    Click(kRight);
    Click(kRight);
    EXPECT_TRUE(Shown("/Models/Officer3"));
    Shot("loadout_character_locked.png");
    Click(kRight);  // round to the first, which is owned
    EXPECT_TRUE(Shown("/Models/Officer1"));
    Click(kSelect);
    ASSERT_TRUE(WaitForScene("GunSelection"));
    Frames(3);
    EXPECT_EQ(GameManager::Instance()->CurrentChracter, 1);
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    Shot("loadout_gun.png");
    Click(kLeft);
    Click(kLeft);
    EXPECT_TRUE(Shown("/Models/Gun4"));
    Shot("loadout_gun_locked.png");
    Click(kRight);
    Click(kRight);
    EXPECT_TRUE(Shown("/Models/Gun1"));

    Click(kSelect, 1);
    ASSERT_EQ(Scene(), "GunSelection");
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    Screenshot loading = Shot("loadout_gun_loading.png");
    EXPECT_LT(Brightness(test::MeanAround(loading, 430, 350, 20)), 0.15f) << "the overlay covers the models";
    EXPECT_TRUE(WaitForScene("GamePlay"));
}

TEST_F(LoadoutWindow, TheBikeScreenInChinese) {
    services_.language->Set(DeviceLanguage::ChineseSimplified);
    Open();
    EXPECT_EQ(TextOf("/Canvas/Title"), "选择摩托车");
    EXPECT_EQ(TextOf("/Canvas/Select/Label"), "选择");
    Click(kRight);
    EXPECT_EQ(TextOf("/Canvas/Buy/Label"), "购买");
    Shot("loadout_bike_chinese.png");
}

// Every bike, officer and gun in its showroom: the arrows show each model with its own panel.
// With SC_SCREENSHOT_DIR set, the pictures are docs/screenshots/showroom_*.png.
TEST_F(LoadoutWindow, EveryItemStandsInItsShowroomWithItsOwnPanel) {
    Open();
    struct Screen {
        const char* scene;
        const char* models;
        const char* shot;
        int items;
    } screens[] = {{"BikeSelection", "/Models/Bike", "showroom_bike", 4},
                   {"CharacterSelection", "/Models/Officer", "showroom_officer", 3},
                   {"GunSelection", "/Models/Gun", "showroom_gun", 5}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(engine_->LoadSceneNow(s.scene));
        Frames(5);
        for (int n = 1; n <= s.items; ++n) {
            for (int k = 1; k <= s.items; ++k) {
                EXPECT_EQ(Shown(std::string(s.models) + std::to_string(k)), k == n) << "item " << n;
                EXPECT_EQ(Shown("/Canvas/Stats/Stats" + std::to_string(k)), k == n) << "item " << n;
            }
            Shot(std::string(s.shot) + std::to_string(n) + ".png");
            Click(kRight);
        }
        EXPECT_TRUE(Shown(std::string(s.models) + "1")) << "round to the first again";
    }
}

// What was bought is what plays: the officer rides the bike chosen in his own outfit, and on foot
// holds each gun of the gun screen in his own sleeves. One officer by default (a level in a
// window is slow; every outfit is checked in tests/bike); with SC_EVERY_OFFICER=1, all three, for
// the pictures docs/screenshots/ride_officer*.png and hands_officer*.png (with hands_gun*.png).
TEST_F(LoadoutWindow, TheOfficerRidesInHisOutfitAndCarriesEveryGun) {
    Open();
    const char* every = std::getenv("SC_EVERY_OFFICER");
    for (int officer = every && *every == '1' ? 1 : 3; officer <= 3; ++officer) {
        SCOPED_TRACE("officer " + std::to_string(officer));
        GameData& d = DataHandler::Instance()->Data;
        for (auto& g : d.Guns) g.isUnlock = true;
        ASSERT_TRUE(SaveLoadManager::SaveDate(d));
        GameManager* gm = GameManager::Instance();
        gm->isSimpleMode = true;
        gm->CurrentLevel = 7;  // no cut scene
        gm->SessionStatus = 1;
        gm->CurrentBike = officer + 1;
        BikeSelectionHandler::vehcileNumber = officer + 1;
        gm->CurrentChracter = officer;
        ASSERT_TRUE(engine_->LoadSceneNow("GamePlay"));
        Frames(10);
        Input::PressKey("return");  // the instruction closes
        Frames(2);
        Input::ReleaseKey("return");
        Frames(360);  // the mount behind its fades
        OfficerLook* rider = nullptr;
        for (OfficerLook* l : FindObjectsOfType<OfficerLook>())
            if (l->gameObject()->activeInHierarchy() && l->gameObject()->name == "Rider") rider = l;
        ASSERT_TRUE(rider) << "a rider on the kept bike";
        EXPECT_EQ(rider->shown, officer);
        Shot("ride_officer" + std::to_string(officer) + ".png");
        // on foot, every gun in hand
        Button* exit = SceneLoader::FindLive("/HUD/Controls/Riding/BikeExit")->GetComponent<Button>();
        exit->Click();
        Frames(780);  // the dismount behind its fades
        GunRack* rack = FindObjectOfType<GunRack>(true);
        ASSERT_TRUE(rack && rack->gameObject()->activeInHierarchy()) << "the officer is on foot";
        OfficerLook* arms = SceneLoader::FindLive("/Player/FPS Player/Eyes/Arms")->GetComponent<OfficerLook>();
        EXPECT_EQ(arms->shown, officer);
        Shot("hands_officer" + std::to_string(officer) + ".png");
        if (officer != 3) {
            engine_->LoadSceneNow("LevelSelect");  // out of the level for the next officer
            Frames(5);
            continue;
        }
        for (int slot = 1; slot <= 5; ++slot) {
            ASSERT_TRUE(rack->SelectWeapon(slot)) << slot;
            Frames(5);
            Shot("hands_gun" + std::to_string(slot) + ".png");
        }
    }
}

}  // namespace
}  // namespace sc
