// The main menu and the coin store: what an arrival in the menu puts right, the coins shown, the
// buttons' notices and scenes, and the store's reward video (paid once, saved, shown; or refused
// with the alert in the player's language).

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/host/ClientIdeMessage.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/StoreHandler.h"
#include "game/services/SoundManager.h"
#include "tests/menus_startup/StartupFixture.h"

namespace sc {
namespace {

// Plays the main menu and the coin store without a window and checks what they change in the held
// record, the save file, the labels, the sound and the host's notices. SetUp builds the services
// that outlive a scene; Menu() and Store() then replace the active scene and run one frame, in
// which the handler reads the save file. A balance for a test therefore has to be saved before the
// scene is built. Buttons are pressed by calling their methods, and the host's answer to a video
// request is played by calling callMsg or callFail on the receiver.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // The samples are a constant level; only the length matters. 0.05 s at 8000 samples per second
    // gives 400 samples.
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<std::size_t>(seconds * 8000), 100), 8000);
}

class MainMenuStore : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // Menu() and Store() number their scenes 1 and 3, the places of MainMenu and Store in this
        // list counted from 0.
        engine_->SetBuildList({"Loading", "MainMenu", "LevelSelect", "Store"});
        // The start-up scene's services: the saved game, the sound, the host's receiver.
        Holder();
        GameObject* sound = Sleeping("Sound");
        auto* music = sound->AddComponent<AudioSource>();
        // Nothing plays by itself, so playCount rises only when code asks for a play.
        music->playOnAwake = false;
        auto* click = GameObject::Create("Click")->AddComponent<AudioSource>();
        click->gameObject()->transform()->SetParent(sound->transform(), false);
        click->playOnAwake = false;
        click->clip = Clip("click", 0.05f);
        sound_ = sound->AddComponent<SoundManager>();
        sound_->MM = Clip("menu", 30);
        sound_->GP = Clip("gameplay", 30);
        sound_->MyaudioSource = music;
        sound_->clickSound = click;
        // Activated last, with clips and sources already set, because the service starts the menu
        // music on its own.
        sound->SetActive(true);
        GameObject* receiver = Sleeping("ClientIdeObject");
        receiver_ = receiver->AddComponent<ClientIdeMessage>();
        receiver->SetActive(true);
    }

    // A new menu scene, as a load brings it; Start runs with the next frame.
    MainMenuHandler* Menu() {
        engine_->ReplaceActiveScene(std::make_unique<Scene>("MainMenu", 1));
        Text* coins = GameObject::Create("Coins")->AddComponent<Text>();
        GameObject* go = Sleeping("MainMenu");
        auto* m = go->AddComponent<MainMenuHandler>();
        m->txtCoins = coins;
        // The label is wired before the handler wakes, since the first frame already writes the
        // coins into it.
        go->SetActive(true);
        Frame();
        return m;
    }
    StoreHandler* Store() {
        engine_->ReplaceActiveScene(std::make_unique<Scene>("Store", 3));
        Text* coins = GameObject::Create("Coins")->AddComponent<Text>();
        GameObject* go = Sleeping("Store");
        auto* s = go->AddComponent<StoreHandler>();
        s->totalEarning = coins;
        go->SetActive(true);
        Frame();
        return s;
    }
    // Saves a record with `coins` behind the game's back, as another screen's save would.
    void SaveCoins(int coins) {
        // Only the file changes here; the record in memory keeps its old coins until a new menu or
        // store reads the file.
        GameData d = test::DefaultRecord();
        d.coins = coins;
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(SaveLoadManager::SaveDate(d));
    }
    int SavedCoins() { return SavedRecord()->coins; }
    int HeldCoins() { return DataHandler::Instance()->Data.coins; }
    std::string Shown(const Ref<Text>& t) { return t->text; }
    AudioSource* Music() { return sound_->MyaudioSource.Get(); }
    std::vector<HostNotice> NoticesNamed(const std::string& name) {
        std::vector<HostNotice> out;
        for (const HostNotice& n : Notices())
            if (n.name == name) out.push_back(n);
        return out;
    }

    SoundManager* sound_ = nullptr;
    ClientIdeMessage* receiver_ = nullptr;
};

TEST_F(MainMenuStore, TheMenuMusicStartsAgainOnEveryArrivalButTheFirstOfTheRun) {
    const auto atStartUp = Music()->playCount();  // the sound service started the music itself
    ASSERT_EQ(atStartUp, 1u);
    Menu();
    EXPECT_EQ(Music()->playCount(), atStartUp) << "the first arrival keeps the music that plays";
    EXPECT_FALSE(GameManager::Instance()->isFirsttime);
    for (unsigned arrival = 2; arrival <= 4; ++arrival) {
        Menu();
        // Every arrival after the first adds one play to the single one at start-up: arrival 2
        // gives 1 + 2 - 1 = 2, arrival 4 gives 4.
        EXPECT_EQ(Music()->playCount(), atStartUp + arrival - 1) << "arrival " << arrival;
        EXPECT_EQ(Music()->clip, sound_->MM);
        EXPECT_FALSE(GameManager::Instance()->isFirsttime);
    }
}

TEST_F(MainMenuStore, ArrivingFromAPausedLevelRunsTheGameAtNormalSpeedWithSoundAt60Frames) {
    // A paused level leaves both of these behind. Both are global, so a new scene alone would not
    // reset them.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    ASSERT_EQ(services_.app->TargetFrameRate(), AppInfo::kDefaultFrameRate);
    Menu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(services_.app->TargetFrameRate(), 60);
}

TEST_F(MainMenuStore, TheMenuReadsTheSaveFileAndShowsTheCoinsHeldEveryFrame) {
    SaveCoins(5000);  // a level won since the record was last read
    MainMenuHandler* m = Menu();
    EXPECT_EQ(HeldCoins(), 5000);
    EXPECT_EQ(Shown(m->txtCoins), "5000");
    // A daily reward paid over the menu changes the record in memory only: it shows next frame.
    DataHandler::Instance()->Data.coins = 5150;
    // Nothing was saved since the change, so 5150 can only come from the record in memory; the
    // file still holds 5000.
    Frame();
    EXPECT_EQ(Shown(m->txtCoins), "5150");
    DataHandler::Instance()->Data.coins = 0;
    Frame();
    EXPECT_EQ(Shown(m->txtCoins), "0");
}

TEST_F(MainMenuStore, PlayAndStoreSendTheirNoticeClickAndLoadTheirScene) {
    struct Case {
        const char* button;
        void (MainMenuHandler::*press)();
        const char* placement;
        const char* scene;
    };
    const Case cases[] = {
        {"play", &MainMenuHandler::PlayBtn, "105", "LevelSelect"},
        {"store", &MainMenuHandler::btnShop, "101", "Store"},
    };
    for (const Case& c : cases) {
        // The case before ended in another scene, so each button gets a menu of its own.
        MainMenuHandler* m = Menu();
        while (sound_->clickSound->isPlaying()) Frame();  // the last case's click has to end first
        // Cleared after the menu is up, so that the exact comparison below sees only what the
        // press sends.
        host().ClearNotices();
        const auto clicks = sound_->clickSound->playCount();
        (m->*c.press)();
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowNative", c.placement}})) << c.button;
        EXPECT_EQ(sound_->clickSound->playCount(), clicks + 1) << c.button;
        // The press only requests the scene; it becomes active with the next frame.
        Frame();
        EXPECT_EQ(ActiveScene(), c.scene) << c.button;
    }
}

TEST_F(MainMenuStore, AHostThatRefusesTheNoticeDoesNotKeepThePlayerInTheMenu) {
    // The refusal must end as a log line inside the button's method, or the scene request after it
    // would be lost.
    host().FailOn("ADShowNative", "no such method");
    MainMenuHandler* m = Menu();
    m->PlayBtn();
    Frame();
    EXPECT_EQ(ActiveScene(), "LevelSelect");
    EXPECT_TRUE(log_->Contains("The host did not take the level-choose notice"));
}

TEST_F(MainMenuStore, PlayWithoutALevelSelectionSceneSaysSoAndStays) {
    // Replaces the list from SetUp with one that lacks LevelSelect.
    engine_->SetBuildList({"Loading", "MainMenu", "Store"});
    MainMenuHandler* m = Menu();
    m->PlayBtn();
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(log_->Contains("Scene 'LevelSelect' is not in the build list"));
}

TEST_F(MainMenuStore, TheStoreShowsTheSavedCoinsAndAsksForAGetCoinsTestVideo) {
    SaveCoins(4200);
    StoreHandler* s = Store();
    EXPECT_EQ(HeldCoins(), 4200);
    EXPECT_EQ(Shown(s->totalEarning), "4200");
    host().ClearNotices();
    const auto clicks = sound_->clickSound->playCount();
    s->btnBuyCoins4();
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"TestADShowVideo", "GetCoins"}}));
    EXPECT_EQ(sound_->clickSound->playCount(), clicks + 1);
    // The receiver's Action is the callback that the answer will run; the press has to set it
    // before the host can reply.
    EXPECT_TRUE(static_cast<bool>(receiver_->Action)) << "the store waits for the host's answer";
}

TEST_F(MainMenuStore, AWatchedVideoPays2500OnceSavesThemAndShowsTheBalance) {
    const std::pair<Language, const char*> languages[] = {
        {Language::English, StoreHandler::kPaidEn},
        {Language::Chinese, StoreHandler::kPaidCh},
    };
    for (const auto& [language, alert] : languages) {
        LanguageManager::mLanguage = language;
        // Puts the balance back to 1000 for each language; otherwise the second pass would start
        // from the 3500 that the first one saved.
        SaveCoins(1000);
        StoreHandler* s = Store();
        s->btnBuyCoins4();
        s->btnBuyCoins4();  // pressed twice while the host shows the video: one request waits
        host().ClearNotices();
        receiver_->callMsg("video watched");
        EXPECT_EQ(HeldCoins(), 3500);
        EXPECT_EQ(SavedCoins(), 3500);
        EXPECT_EQ(Shown(s->totalEarning), "3500");
        // The list was cleared after both presses, so the alert is the only notice the answer
        // itself may send.
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowAlert", alert}}));
        // The answer is used up: a second one pays nothing.
        receiver_->callMsg("video watched");
        EXPECT_EQ(HeldCoins(), 3500);
        EXPECT_EQ(SavedCoins(), 3500);
    }
}

TEST_F(MainMenuStore, AVideoCutShortChangesNothingAndSaysSoInThePlayersLanguage) {
    const std::pair<Language, const char*> languages[] = {
        {Language::English, "To receive rewards, watch the complete video!"},
        {Language::Chinese, "观看完整视频才能获得奖励!"},
    };
    for (const auto& [language, alert] : languages) {
        LanguageManager::mLanguage = language;
        SaveCoins(1000);
        StoreHandler* s = Store();
        s->btnBuyCoins4();
        host().ClearNotices();
        // A failed video takes the other path: no coins, no save, just the alert, so memory, file
        // and label all keep 1000.
        receiver_->callFail("video skipped");
        EXPECT_EQ(HeldCoins(), 1000);
        EXPECT_EQ(SavedCoins(), 1000);
        EXPECT_EQ(Shown(s->totalEarning), "1000");
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowAlert", alert}}));
    }
}

TEST_F(MainMenuStore, AVideoWatchedAfterLeavingTheStoreIsStillPaid) {
    StoreHandler* s = Store();
    s->btnBuyCoins4();
    s->btnBack();
    Frame();
    ASSERT_EQ(ActiveScene(), "MainMenu");
    // The store's label went with its scene, so the payment has to work without it: the default
    // 1000 plus 2500 is held and saved.
    receiver_->callMsg("video watched");
    EXPECT_EQ(HeldCoins(), 3500);
    EXPECT_EQ(SavedCoins(), 3500);
    // Paying without a store on screen must not log an error either.
    for (const LogLine& line : log_->Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MainMenuStore, BackSendsTheHomeNoticeAndTheMenuShowsTheNewBalance) {
    Menu();
    StoreHandler* s = Store();
    s->btnBuyCoins4();
    receiver_->callMsg("video watched");
    host().ClearNotices();
    s->btnBack();
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowNative", "106"}}));
    Frame();
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // Builds a fresh menu whose label the test can read; 3500 gets there through the save file.
    MainMenuHandler* m = Menu();
    EXPECT_EQ(Shown(m->txtCoins), "3500");
}

TEST_F(MainMenuStore, TheRewardNeverWrapsTheBalanceRound) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The sum stops at the largest 32-bit value: kMax - 2500 still fits exactly, kMax - 2499 would
    // pass it by one and is held at kMax. A negative balance is added to as it stands, so -100
    // gives 2400.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 2500}, {1000, 3500}, {kMax - 2500, kMax}, {kMax - 2499, kMax}, {kMax, kMax}, {-100, 2400},
    };
    for (const auto& [before, after] : cases) EXPECT_EQ(StoreHandler::AddCoins(before, 2500), after) << before;

    // The same limit through the whole path of press, answer and save: only 10 coins fit, the
    // other 2490 are dropped.
    SaveCoins(kMax - 10);
    StoreHandler* s = Store();
    s->btnBuyCoins4();
    receiver_->callMsg("video watched");
    EXPECT_EQ(SavedCoins(), kMax);
}

}  // namespace
}  // namespace sc
