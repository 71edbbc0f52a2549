// The level-selection screen in a real window, clicked with the mouse where the layout puts its
// buttons: the chapter choice covers the level lists (and their touches), open levels look apart
// from shut ones, the unlock offer lies over everything, and a watched video opens chapter 2.
// Each screen is kept as a picture.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/RectTransform.h"
#include "frontend/PlaySession.h"
#include "game/GameBoot.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

float Brightness(const test::Rgb& c) { return (c.r + c.g + c.b) / 3; }

// The centre of an element in window pixels (the window is the 1280x720 reference, y down).
void Centre(const std::string& path, int& x, int& y) {
    GameObject* g = SceneLoader::FindLive(path);
    ASSERT_NE(g, nullptr) << path;
    Rect r = g->GetComponent<RectTransform>()->WorldRect();
    x = static_cast<int>(r.x + r.width / 2);
    y = static_cast<int>(720 - (r.y + r.height / 2));
}

bool Active(const std::string& path) {
    GameObject* g = SceneLoader::FindLive(path);
    return g && g->activeInHierarchy();
}

TEST(LevelSelectWindow, ChaptersLevelsAndTheUnlockOfferAnswerTheMouse) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game;
        Engine& engine = game.engine();
        TestServices& services = game.services();
        PlaySession session(*window, engine, {});
        auto frames = [&](int n) { test::RunFrames(session, n); };
        auto clickAt = [&](int x, int y) {
            test::ClickAt(session, x, y);
            frames(3);
        };
        auto click = [&](const std::string& path) {
            int x = 0, y = 0;
            Centre(path, x, y);
            clickAt(x, y);
        };
        auto shot = [&](const char* name) {
            Screenshot s = session.Capture();
            s.SavePng(test::ScreenshotDir() + "/" + name);
            return s;
        };
        auto colourAt = [&](const Screenshot& s, const std::string& path) {
            int x = 0, y = 0;
            Centre(path, x, y);
            // Near the left edge, clear of the number, the padlock and the caption below them.
            const float w = SceneLoader::FindLive(path)->GetComponent<RectTransform>()->WorldRect().width;
            return test::MeanAround(s, x - static_cast<int>(w * 0.42f), y, 4);
        };

        // The start-up services, then a player who has won two levels of the first chapter.
        ASSERT_TRUE(engine.LoadSceneNow("Loading"));
        frames(2);
        DataHandler::Instance()->Data.chapters[0].unlockLevels = 3;
        DataHandler::Instance()->SaveData();
        ASSERT_TRUE(engine.LoadSceneNow("LevelSelect"));
        frames(5);
        shot("level_select_chapters.png");

        // A tap on the left edge of level 1 of the hidden list (beside the chapter card) lands on
        // the chapter panel instead.
        const std::string level1 = "/Canvas/Chapter1Levels/Grid/Level1";
        int lx = 0, ly = 0;
        Centre(level1, lx, ly);
        const float width = SceneLoader::FindLive(level1)->GetComponent<RectTransform>()->WorldRect().width;
        clickAt(lx - static_cast<int>(width * 0.47f), ly);
        EXPECT_EQ(GameManager::Instance()->SessionStatus, 0);
        ASSERT_TRUE(Active("/Canvas/ModeSelect"));

        click("/Canvas/ModeSelect/Chapter1");
        ASSERT_FALSE(Active("/Canvas/ModeSelect"));
        Screenshot levels = shot("level_select_first_chapter.png");
        const test::Rgb open = colourAt(levels, level1);
        const test::Rgb openToo = colourAt(levels, "/Canvas/Chapter1Levels/Grid/Level3");
        const test::Rgb shut = colourAt(levels, "/Canvas/Chapter1Levels/Grid/Level4");
        EXPECT_GT(open.b, 0.6f) << "an open first-chapter level is police blue";
        EXPECT_GT(openToo.b, 0.6f);
        EXPECT_GT(Brightness(open), Brightness(shut) * 1.8f) << "a shut level is much darker";
        click("/Canvas/Chapter1Levels/Grid/Level4");  // shut: nothing
        EXPECT_EQ(GameManager::Instance()->SessionStatus, 0);

        click("/Canvas/Chapter1Levels/Back");
        ASSERT_TRUE(Active("/Canvas/ModeSelect"));
        click("/Canvas/ModeSelect/Chapter2");
        ASSERT_TRUE(Active("/Canvas/UnlockPanel"));
        shot("level_select_unlock_offer.png");
        // The offer's shade lies over the chapter cards: the first chapter's card, beside the
        // offer, does not take the tap.
        int cx = 0, cy = 0;
        Centre("/Canvas/ModeSelect/Chapter1", cx, cy);
        clickAt(cx - 170, cy);
        EXPECT_TRUE(Active("/Canvas/ModeSelect"));

        click("/Canvas/UnlockPanel/Panel/Watch");
        services.host->PostCallback("callMsg", "ok");
        frames(3);
        EXPECT_FALSE(Active("/Canvas/UnlockPanel"));
        EXPECT_TRUE(SaveLoadManager::LoadData()->chapters[1].isUnlock);

        click("/Canvas/ModeSelect/Chapter2");
        ASSERT_TRUE(Active("/Canvas/Chapter2Levels"));
        Screenshot second = shot("level_select_second_chapter.png");
        EXPECT_GT(colourAt(second, "/Canvas/Chapter2Levels/Grid/Level1").r, 0.6f)
            << "an open second-chapter level is police red";

        click("/Canvas/Chapter2Levels/Grid/Level1");
        EXPECT_EQ(GameManager::Instance()->CurrentLevel, 1);
        EXPECT_EQ(GameManager::Instance()->SessionStatus, 1);
        EXPECT_FALSE(GameManager::Instance()->isSimpleMode);
    }
}

}  // namespace
}  // namespace sc
