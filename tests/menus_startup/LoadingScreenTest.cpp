// The loading screen: notices around the one-second wait, the bar's steps, the main menu when the
// bar is full, and a host that refuses a notice.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/menus/AssetsLoadingScript.h"
#include "game/menus/ConsentHandler.h"
#include "tests/menus_startup/StartupFixture.h"

namespace sc {
namespace {

// Checks the loading screen's timing and its two notices, from the first frame to the main menu. A
// recording host is swapped in that notes the bar, the repeating step and the scaled time just
// before it records each notice. Screen() builds the scene and hands the screen to that host;
// RunToMainMenu() then runs frames and returns the time at which the menu came. The expected times
// all follow from a one-second wait and a bar step every 0.01 s, with the consent dialog able to
// hold the menu back.
const HostNotice kLoad{"ADShowNative", "102"};
// Both notices use the same call name and differ only in the parameter, so tests compare the whole
// notice to tell them apart.
const HostNotice kLoadEnd{"ADShowNative", "144"};

// Notes what the loading screen looked like at the moment each notice reached the host.
class WatchingHost : public RecordingHost {
public:
    struct Moment {
        HostNotice notice;
        // Stays -1 when there is no screen or no bar, which keeps that case apart from an empty
        // bar at 0.
        float fill = -1;
        bool stepping = false;
        float time = 0;
    };
    void Call(const std::string& name, const std::string& parameter) override {
        Moment m{{name, parameter}};
        if (screen) {
            m.fill = screen->FillBar ? screen->FillBar->fillAmount : -1;
            m.stepping = screen->IsInvoking("barset");
        }
        m.time = Time::time();
        moments.push_back(m);
        // Comes last, so the moment is kept even when the base class refuses the notice.
        RecordingHost::Call(name, parameter);
    }
    AssetsLoadingScript* screen = nullptr;
    std::vector<Moment> moments;
};

class LoadingScreen : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        watching = std::make_shared<WatchingHost>();
        services_.host = watching;
        // Installed again after the swap, so that the game's calls reach the watching host.
        ActiveServices::Install(services_.AsServices());
    }
    // The loading scene: holder, bar and screen, awake; Start runs with the first frame.
    AssetsLoadingScript* Screen(float startFill = 0) {
        Holder();
        GameObject* bar = GameObject::Create("Fill");
        Image* img = bar->AddComponent<Image>();
        img->type = ImageType::Filled;
        img->fillAmount = startFill;
        GameObject* go = Sleeping("Loader");
        auto* s = go->AddComponent<AssetsLoadingScript>();
        s->FillBar = img;
        go->SetActive(true);
        // Set before the first frame, in which Start sends the loading notice, so that notice
        // already finds the bar.
        watching->screen = s;
        return s;
    }
    // Frames until the main menu is the active scene; the scaled time at which it came.
    float RunToMainMenu(float limit = 12) {
        while (ActiveScene() != "MainMenu" && Time::time() < limit) Frame();
        // The screen belongs to the scene that has just been left, so later notices must not look
        // at it.
        watching->screen = nullptr;
        // If the menu never comes, the loop ends at the limit and this returns about 12, which
        // fails the callers' time checks.
        return Time::time();
    }
    std::shared_ptr<WatchingHost> watching;
};

TEST_F(LoadingScreen, FullAfterThe667thStepAndThenStill) {
    AssetsLoadingScript* s = Screen();
    // Steps the bar by hand, without waiting or timers. 666 steps reach 0.999, so one step adds
    // 0.0015 and the 667th brings 1.0005.
    for (int i = 0; i < 666; ++i) s->barset();
    EXPECT_LT(s->FillBar->fillAmount, 1.0f);
    EXPECT_NEAR(s->FillBar->fillAmount, 0.999f, 1e-4);
    EXPECT_FALSE(s->MainMenuRequested());
    s->barset();
    EXPECT_GE(s->FillBar->fillAmount, 1.0f);
    EXPECT_TRUE(s->MainMenuRequested());
    float full = s->FillBar->fillAmount;
    s->barset();
    s->barset();
    EXPECT_EQ(s->FillBar->fillAmount, full) << "steps after the request change nothing";
    // The full bar only requests the menu; the scene changes with the next frame.
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(LoadingScreen, NoticesAroundTheWaitThenTheBarFillsAndTheMenuLoads) {
    Screen();
    Frame();  // Start
    ASSERT_EQ(watching->moments.size(), 1u);
    EXPECT_EQ(watching->moments[0].notice, kLoad);
    EXPECT_EQ(watching->moments[0].fill, 0.0f);

    while (Time::time() < 0.95f) Frame();
    EXPECT_EQ(Notices(), std::vector<HostNotice>{kLoad}) << "nothing more during the wait";

    float loaded = RunToMainMenu();
    ASSERT_EQ(Notices(), (std::vector<HostNotice>{kLoad, kLoadEnd}));
    const auto& end = watching->moments[1];
    // Allows one and a half frames at 60 frames per second, since the wait can only end on a
    // frame.
    EXPECT_NEAR(end.time, 1.0f, 1.5f / 60);
    EXPECT_TRUE(end.stepping) << "the bar step is started before the loading-end notice";
    EXPECT_EQ(end.fill, 0.0f) << "but has not stepped yet";
    // One second, then 667 steps of 0.01 s.
    EXPECT_NEAR(loaded, 1.0f + 6.67f, 0.05f);
}

TEST_F(LoadingScreen, ASecondStartUpFillsTwiceAsFast) {
    AssetsLoadingScript* s = Screen();
    Frame();
    // Start has already begun one wait, so this adds a second wait and a second repeating step.
    // Two steps every 0.01 s fill the bar in about 3.34 s.
    s->StartDisclaimer();
    float loaded = RunToMainMenu();
    EXPECT_NEAR(loaded, 1.0f + 6.67f / 2, 0.05f);
    EXPECT_EQ(watching->CountOf("ADShowNative"), 3u) << "one loading notice, two loading-end notices";
}

TEST_F(LoadingScreen, StartReadsTheSavedRecordIntoTheHolder) {
    GameData saved = test::DefaultRecord();
    saved.coins = 4321;
    saved.isConsentAccept = true;
    // Saved before the scene is built, so that the record already exists when the holder comes
    // with its default one.
    ASSERT_TRUE(SaveLoadManager::SaveDefualtData(saved));
    Screen();
    EXPECT_EQ(DataHandler::Instance()->Data.coins, 1000) << "the scene's default until Start";
    Frame();
    EXPECT_EQ(DataHandler::Instance()->Data.coins, 4321);
    EXPECT_TRUE(DataHandler::Instance()->Data.isConsentAccept);
}

TEST_F(LoadingScreen, ABarThatStartsPartFullNeedsFewerSteps) {
    Screen(0.5f);
    float loaded = RunToMainMenu();
    // Half a bar is left: 0.5 / 0.0015 is 333.3, so 334 steps or 3.34 s.
    EXPECT_NEAR(loaded, 1.0f + 3.34f, 0.05f);
}

// A host that cannot take the notices is logged, and the game still reaches the menu.
TEST_F(LoadingScreen, ARefusedNoticeDoesNotKeepTheGameOnTheLoadingScreen) {
    watching->FailOn("ADShowNative", "no such method");
    Screen();
    float loaded = RunToMainMenu();
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // The same 1 + 6.67 s as with a willing host: a refusal costs no time.
    EXPECT_NEAR(loaded, 7.67f, 0.05f);
    EXPECT_EQ(watching->CountOf("ADShowNative"), 2u);
    EXPECT_TRUE(log_->Contains("The host did not take the loading notice: no such method"));
    EXPECT_TRUE(log_->Contains("The host did not take the loading-end notice: no such method"));
}

TEST_F(LoadingScreen, TheHolderSurvivesIntoTheMenu) {
    Screen();
    RunToMainMenu();
    Frame();
    ASSERT_NE(DataHandler::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

TEST_F(LoadingScreen, AFullBarWaitsForTheConsentDialogsAnswer) {
    // Refused, then accepted: either answer lets the menu come; unanswered, the question stays up.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        Screen();
        GameObject* go = Sleeping("Consent");
        auto* consent = go->AddComponent<ConsentHandler>();
        GameObject* dialog = GameObject::Create("Dialog");
        dialog->transform()->SetParent(go->transform(), false);
        go->SetActive(true);
        Frame();
        ASSERT_TRUE(consent->Waiting()) << "a new record asks";
        // Time runs on from one pass to the next, so the 20 s count from here; the bar needs only
        // about 7.67 s.
        const float start = Time::time();
        while (Time::time() < start + 20) Frame();
        EXPECT_NE(ActiveScene(), "MainMenu") << "still asking long after the bar is full";
        EXPECT_TRUE(consent->Waiting());
        if (accept)
            consent->Yes();
        else
            consent->No();
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(ActiveScene(), "MainMenu");
        // Leaves the menu again, so that the next pass does not find it already active.
        ASSERT_TRUE(engine_->LoadSceneNow("Loading"));
    }
}

}  // namespace
}  // namespace sc
