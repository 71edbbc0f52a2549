// The main menu and the coin store in the real window with the desktop host, clicked with the
// mouse: the store's video offer is the host's on-screen panel; watching pays 2500 coins and the
// alert shows, skipping pays nothing; back in the menu the new balance shows. A second run in
// Chinese pictures both screens.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/Text.h"
#include "frontend/HostPanel.h"
#include "frontend/PlaySession.h"
#include "game/GameBoot.h"
#include "game/services/LanguageManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

class MenuWindow : public ::testing::Test {
protected:
    void Start(std::optional<DeviceLanguage> language = {}) {
        // Each test is a run of its own, with its own language.
        window_ = test::OpenTestWindow();
        game_ = std::make_unique<test::GameHarness>(test::GameHarness::Desktop(language));
        engine_ = &game_->engine();
        PlaySession::Hooks hooks;
        hooks.app = ActiveServices::Get().app.get();
        hooks.desktopHost = dynamic_cast<DesktopHost*>(ActiveServices::Get().host.get());
        ASSERT_NE(hooks.desktopHost, nullptr);
        session_ = std::make_unique<PlaySession>(*window_, *engine_, hooks);
        // The start-up services, then the menu of a new record with its daily reward dialog shut.
        ASSERT_TRUE(engine_->LoadSceneNow("Loading"));
        Frames(2);
        ASSERT_TRUE(engine_->LoadSceneNow("MainMenu"));
        Frames(5);
        GameObject* daily = SceneLoader::FindLive("/DailyReward/Dialog");
        ASSERT_TRUE(daily && daily->activeInHierarchy());
        Click(1064, 156);  // its X
        ASSERT_FALSE(daily->activeInHierarchy());
    }
    void TearDown() override {
        session_.reset();
        game_.reset();
        window_.reset();
    }

    void Frames(int n) { test::RunFrames(*session_, n); }
    void Click(int x, int y) {
        test::ClickAt(*session_, x, y);
        Frames(3);
    }
    std::string Scene() { return engine_->ActiveScene().name(); }
    std::string CoinsShown() {
        GameObject* g = SceneLoader::FindLive("/Canvas/Coins/Amount");
        return g && g->GetComponent<Text>() ? g->GetComponent<Text>()->text : "(none)";
    }
    int Coins() { return DataHandler::Instance()->Data.coins; }
    DesktopHost& Host() { return *dynamic_cast<DesktopHost*>(ActiveServices::Get().host.get()); }
    void Save(const std::string& name) { session_->Capture().SavePng(test::ScreenshotDir() + "/" + name); }

    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<test::GameHarness> game_;
    Engine* engine_ = nullptr;
    std::unique_ptr<PlaySession> session_;
};

TEST_F(MenuWindow, AVideoWatchedInTheStorePaysAndTheMenuShowsTheNewBalance) {
    Start();
    EXPECT_EQ(CoinsShown(), "1000");
    Save("main_menu.png");

    Click(640, 466);  // COIN STORE
    Frames(2);
    ASSERT_EQ(Scene(), "Store");
    EXPECT_EQ(CoinsShown(), "1000");

    // Skipped: nothing paid.
    Click(640, 582);  // WATCH VIDEO
    ASSERT_TRUE(Host().PendingOffer().has_value());
    EXPECT_EQ(Host().PendingOffer()->parameter, "GetCoins");
    Click(780, 440);  // the host's Skip
    Frames(2);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(CoinsShown(), "1000");
    ASSERT_FALSE(Host().Alerts().empty());
    EXPECT_EQ(Host().Alerts().back().text, "To receive rewards, watch the complete video!");

    // Watched to the end: the host's stand-in video runs 3 s.
    Click(640, 582);
    Save("coin_store_video_offer.png");
    Click(500, 440);  // the host's Watch
    Frames(200);
    EXPECT_EQ(Coins(), 3500);
    EXPECT_EQ(SaveLoadManager::LoadData()->coins, 3500);
    EXPECT_EQ(CoinsShown(), "3500");
    EXPECT_EQ(Host().Alerts().back().text, "Congratulations on successfully obtaining the 2500 gold coin reward!");
    Save("coin_store_paid.png");
    // The alert lies clear of BACK and the balance: the whole button still takes the click.
    for (int x : {40, 125, 215})
        EXPECT_NE(session_->Pointers().HitTest(static_cast<float>(x), 57), HostPanel::kAlert) << x;
    EXPECT_NE(session_->Pointers().HitTest(975, 60), HostPanel::kAlert) << "the coins";

    Click(215, 57);  // BACK, at its right end
    Frames(2);
    ASSERT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(CoinsShown(), "3500");
}

TEST_F(MenuWindow, TheMenuAndTheStoreInChinese) {
    Start(DeviceLanguage::ChineseSimplified);
    GameObject* play = SceneLoader::FindLive("/Canvas/Play/Label");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<Text>()->text, "开始游戏");
    Save("main_menu_chinese.png");
    Click(640, 466);
    Frames(2);
    ASSERT_EQ(Scene(), "Store");
    GameObject* watch = SceneLoader::FindLive("/Canvas/Offer/Watch/Label");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->GetComponent<Text>()->text, "观看视频");
    Save("coin_store_chinese.png");
}

}  // namespace
}  // namespace sc
