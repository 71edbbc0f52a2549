// The bike, character and gun screens as the game loads them: the real scene files, a real save
// file in a temp folder and a recording host.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameBoot.h"
#include "game/level/LevelManager.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CharacterSelectionHandler.h"
#include "game/menus/GunSelectionHandler.h"
#include "game/services/LanguageManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/support/GameHarness.h"

namespace sc::test {
namespace {

// What tells the three screens apart, as the scenes hold them.
struct Screen {
    const char* scene;
    const char* model;  // model objects are model + number, from 1
    int items;
    bool stepNotice;  // the arrows send the common placement notice
    const char* next;
    const char* back;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.scene; }

const Screen kBike{"BikeSelection", "/Models/Bike", 4, true, "CharacterSelection", "LevelSelect"};
const Screen kCharacter{"CharacterSelection", "/Models/Officer", 3, true, "GunSelection", "BikeSelection"};
const Screen kGun{"GunSelection", "/Models/Gun", 5, false, "GamePlay", "CharacterSelection"};

class Loadout : public ::testing::Test {
protected:
    // A record that has been played: the first item of each screen owned.
    static GameData Record(int coins) {
        GameData g;
        g.isFirstTime = false;
        g.isConsentAccept = true;
        g.coins = coins;
        g.chapters = {{true, 1}, {false, 1}};
        g.Bikes = {{true}, {false}, {false}, {false}, {false}, {false}};
        g.Guns = {{true, 120}, {false, 60}, {false, 90}, {false, 150}, {false, 30}};  // the default record's
        g.character = {{true}, {false}, {false}, {false}};
        g.oldDate = {2026, 1, 1, 0, 0, 0};
        return g;
    }
    void Seed(const GameData& g) {
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        ASSERT_TRUE(SaveLoadManager::SaveDate(g));
    }
    GameData Saved() {
        auto d = SaveLoadManager::LoadData();
        EXPECT_NE(d, nullptr);
        return d ? *d : GameData{};
    }
    std::string SavedBytes() {
        std::ifstream in(SaveLoadManager::SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Loads the screen and runs its start.
    void Open(const char* scene) {
        ASSERT_TRUE(engine_->LoadSceneNow(scene)) << Lines();
        engine_->RunFrames(1);
    }
    SelectionScreen& screen() {
        GameObject* g = SceneLoader::FindLive("/Screen");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<SelectionScreen>();
    }
    static GameObject* Obj(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    static bool Shown(const std::string& path) {
        GameObject* g = Obj(path);
        return g && g->activeInHierarchy();
    }
    void Click(const std::string& path) {
        GameObject* g = Obj(path);
        ASSERT_NE(g, nullptr);
        Button* b = g->GetComponent<Button>();
        ASSERT_TRUE(b && b->IsUsable()) << path << " cannot be pressed";
        b->Click();
    }
    std::string CoinsText() { return Obj("/Canvas/Coins/Amount")->GetComponent<Text>()->text; }
    Image& PriceTag() { return *Obj("/Canvas/Price")->GetComponent<Image>(); }
    // The one model shown, from 1; 0 when none or more than one.
    int ShownModel(const Screen& s) {
        int shown = 0;
        for (int i = 1; i <= s.items; ++i) {
            const bool model = Shown(s.model + std::to_string(i));
            EXPECT_EQ(model, Shown("/Canvas/Stats/Stats" + std::to_string(i))) << "model and panel " << i;
            if (model) shown = shown ? -1 : i;
        }
        return shown < 0 ? 0 : shown;
    }
    // Owned: select shown, buy and price tag not; locked: the other way round.
    void ExpectOwned(bool owned, const std::string& where) {
        EXPECT_EQ(Shown("/Canvas/Select"), owned) << where;
        EXPECT_EQ(Shown("/Canvas/Buy"), !owned) << where;
        EXPECT_EQ(PriceTag().enabled(), !owned) << where;
    }
    int Count(const std::string& name, const std::string& parameter) const {
        int n = 0;
        for (auto& x : services_.host->Notices()) n += x.name == name && x.parameter == parameter;
        return n;
    }
    std::string Lines() const {
        std::string s;
        for (auto& l : log_->Lines()) s += std::string(Log::LevelName(l.level)) + ": " + l.text + "\n";
        return s;
    }
    bool Logged(const std::string& exact) const {
        for (auto& l : log_->Lines())
            if (l.text == exact) return true;
        return false;
    }
    std::string Scene() { return engine_->ActiveScene().name(); }

    GameHarness game_;
    TestServices& services_ = game_.services();
    const std::filesystem::path& root_ = game_.dataDir();
    const std::unique_ptr<Engine>& engine_ = game_.enginePtr();
    LogCapture* log_ = &game_.log();
};

class EachScreen : public Loadout, public ::testing::WithParamInterface<Screen> {};

TEST_P(EachScreen, TheCarouselWrapsRoundAndShowsOneItemWithItsNumber) {
    const Screen& s = GetParam();
    Seed(Record(1000));
    Open(s.scene);
    SelectionScreen& sc = screen();
    ASSERT_EQ(static_cast<int>(sc.Models().size()), s.items);
    ASSERT_GE(sc.specs.size(), sc.Models().size());
    EXPECT_EQ(sc.Number(), 1);
    EXPECT_EQ(ShownModel(s), 1);
    EXPECT_EQ(CoinsText(), "1000");
    ExpectOwned(true, "item 1 is owned");

    services_.host->ClearNotices();
    Click("/Canvas/Left");  // from the first to the last
    EXPECT_EQ(sc.activeObjectIdx, s.items - 1);
    EXPECT_EQ(sc.Number(), s.items);
    EXPECT_EQ(ShownModel(s), s.items);
    ExpectOwned(false, "the last item is locked");
    EXPECT_EQ(Count("ADShowNative", "101"), s.stepNotice ? 1 : 0);

    Click("/Canvas/Right");  // from the last back to the first
    EXPECT_EQ(sc.activeObjectIdx, 0);
    EXPECT_EQ(ShownModel(s), 1);
    for (int step = 1; step <= s.items; ++step) {
        Click("/Canvas/Right");
        const int expected = step % s.items + 1;
        EXPECT_EQ(sc.Number(), sc.activeObjectIdx + 1);
        EXPECT_EQ(sc.Number(), expected);
        EXPECT_EQ(ShownModel(s), expected);
    }
    EXPECT_EQ(Count("ADShowNative", "101"), s.stepNotice ? s.items + 2 : 0);
    EXPECT_EQ(CoinsText(), "1000");
}

// Each locked item has a price and its own price tag; the tag is shown while it is locked.
TEST_P(EachScreen, EveryLockedItemShowsItsOwnPriceTag) {
    const Screen& s = GetParam();
    Seed(Record(0));
    Open(s.scene);
    SelectionScreen& sc = screen();
    ASSERT_GE(sc.prices.size(), sc.Models().size());
    ASSERT_GE(sc.pricesSprite.size(), sc.Models().size());
    for (int n = 2; n <= s.items; ++n) {
        Click("/Canvas/Right");
        ASSERT_EQ(sc.Number(), n);
        ASSERT_TRUE(PriceTag().sprite);
        EXPECT_EQ(PriceTag().sprite->Path(), "ui/price_" + std::to_string(sc.prices[n - 1]) + ".png");
        EXPECT_GT(sc.prices[n - 1], sc.prices[n - 2]) << "each item costs more than the one before";
    }
}

TEST_P(EachScreen, BuyingWithExactlyThePriceLeavesNothingAndOwnsTheItemForGood) {
    const Screen& s = GetParam();
    Seed(Record(0));
    Open(s.scene);
    Click("/Canvas/Right");
    const int price = screen().prices[1];
    GameData g = Record(price);
    Seed(g);  // the coins came in elsewhere: buy reads the file first

    services_.host->ClearNotices();
    Click("/Canvas/Buy");
    EXPECT_EQ(Count("ADShowNative", "101"), 1);
    GameData saved = Saved();
    EXPECT_EQ(saved.coins, 0);
    EXPECT_TRUE(Shown("/Canvas/Purchased"));
    EXPECT_FALSE(Shown("/Canvas/LessCoins"));
    ExpectOwned(true, "bought");
    EXPECT_EQ(CoinsText(), "0");
    const bool owned = std::string(s.scene) == "BikeSelection"        ? saved.Bikes[1].isUnlock
                       : std::string(s.scene) == "CharacterSelection" ? saved.character[1].isUnlock
                                                                      : saved.Guns[1].isUnlock;
    EXPECT_TRUE(owned);
    EXPECT_EQ(saved.Guns[1].Ammo, 60) << "nothing else of the record changes";

    Click("/Canvas/Purchased/Panel/Ok");
    EXPECT_FALSE(Shown("/Canvas/Purchased"));

    // A later visit: the bought item shows select at once.
    Open(s.scene);
    Click("/Canvas/Right");
    ExpectOwned(true, "bought on an earlier visit");
}

TEST_P(EachScreen, OneCoinShortShowsThePanelAndChangesNothing) {
    const Screen& s = GetParam();
    Seed(Record(0));
    Open(s.scene);
    Click("/Canvas/Right");
    Seed(Record(screen().prices[1] - 1));
    const std::string before = SavedBytes();
    Click("/Canvas/Buy");
    EXPECT_TRUE(Shown("/Canvas/LessCoins"));
    EXPECT_FALSE(Shown("/Canvas/Purchased"));
    EXPECT_TRUE(Logged("yOU DON HAVE ENOUGH  CASH"));
    EXPECT_EQ(SavedBytes(), before) << "the record is not written";
    ExpectOwned(false, "still locked");

    services_.host->ClearNotices();
    Click("/Canvas/LessCoins/Panel/Ok");
    EXPECT_FALSE(Shown("/Canvas/LessCoins"));
    EXPECT_EQ(Count("ADShowNative", "105"), 1);
}

TEST_P(EachScreen, AWatchedVideoPaysExactly2500AndBuysNothing) {
    const Screen& s = GetParam();
    Seed(Record(700));
    Open(s.scene);
    Click("/Canvas/Right");
    services_.host->QueueAnswer("TestADShowVideo", "callMsg", "GetCoins");
    Click("/Canvas/FreeCoins");
    EXPECT_EQ(services_.host->CountOf("TestADShowVideo"), 1u);
    EXPECT_EQ(services_.host->Notices().back(), (HostNotice{"TestADShowVideo", "GetCoins"}));
    engine_->RunFrames(1);  // the answer arrives between frames
    EXPECT_EQ(Saved().coins, 3200);
    EXPECT_EQ(CoinsText(), "3200");
    EXPECT_EQ(Count("ADShowAlert", "Congratulations on successfully obtaining the 2500 gold coin reward!"), 1);
    ExpectOwned(false, "the video buys nothing");
    EXPECT_FALSE(Saved().Bikes[1].isUnlock || Saved().character[1].isUnlock || Saved().Guns[1].isUnlock);

    // Skipped: a notice, no coins.
    services_.host->QueueAnswer("TestADShowVideo", "callFail", "closed");
    Click("/Canvas/FreeCoins");
    engine_->RunFrames(1);
    EXPECT_EQ(Saved().coins, 3200);
    EXPECT_EQ(CoinsText(), "3200");
    EXPECT_EQ(Count("ADShowAlert", "To receive rewards, watch the complete video!"), 1);
}

TEST_P(EachScreen, SelectAndBackGoAlongTheChain) {
    const Screen& s = GetParam();
    Seed(Record(1000));
    Open(s.scene);
    services_.host->ClearNotices();
    Click("/Canvas/Back");
    EXPECT_EQ(Count("ADShowNative", "105"), 1);
    for (int i = 0; i < 5 && Scene() == s.scene; ++i) engine_->RunFrames(1);
    EXPECT_EQ(Scene(), s.back);

    Open(s.scene);
    Click("/Canvas/Select");
    for (int i = 0; i < 120 && Scene() == s.scene; ++i) engine_->RunFrames(1);
    EXPECT_EQ(Scene(), s.next);
}

INSTANTIATE_TEST_SUITE_P(Screens, EachScreen, ::testing::Values(kBike, kCharacter, kGun),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(Loadout, SelectHandsTheBikeAndCharacterNumbersToTheLevel) {
    GameData g = Record(0);
    g.Bikes[3].isUnlock = true;
    g.character[1].isUnlock = true;
    Seed(g);
    Open("BikeSelection");
    Click("/Canvas/Left");  // bike 4, the last
    ASSERT_EQ(BikeSelectionHandler::vehcileNumber, 4);
    services_.host->ClearNotices();
    Click("/Canvas/Select");
    EXPECT_EQ(Count("ADShowNative", "105"), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentBike, 4);
    ASSERT_TRUE(LevelManager::ChosenBikeNumber);
    EXPECT_EQ(LevelManager::ChosenBikeNumber(), 4) << "the level director reads the bike screen's number";
    engine_->RunFrames(1);
    ASSERT_EQ(Scene(), "CharacterSelection");
    EXPECT_EQ(BikeSelectionHandler::vehcileNumber, 4) << "the number outlives its screen";
    engine_->RunFrames(1);

    Click("/Canvas/Right");
    Click("/Canvas/Select");
    EXPECT_EQ(GameManager::Instance()->CurrentChracter, 2);
    engine_->RunFrames(1);
    ASSERT_EQ(Scene(), "GunSelection");

    // Back twice: the bike screen opens on bike 1 again, whatever was chosen.
    engine_->RunFrames(1);
    Click("/Canvas/Back");
    engine_->RunFrames(2);
    ASSERT_EQ(Scene(), "CharacterSelection");
    EXPECT_EQ(CharacterSelectionHandler::characterNumber, 1);
    Click("/Canvas/Back");
    engine_->RunFrames(2);
    ASSERT_EQ(Scene(), "BikeSelection");
    EXPECT_EQ(BikeSelectionHandler::vehcileNumber, 1);
    EXPECT_EQ(ShownModel(kBike), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentBike, 4) << "the session keeps the choice until the next select";
}

TEST_F(Loadout, TheGunScreenStartsTheLevelWithoutRecordingAGun) {
    GameData g = Record(0);
    g.Guns[2].isUnlock = true;
    Seed(g);
    Open("GunSelection");
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    Click("/Canvas/Right");
    Click("/Canvas/Right");  // gun 3, owned
    const std::string before = SavedBytes();
    const GameManager session = *GameManager::Instance();
    services_.host->ClearNotices();
    Click("/Canvas/Select");
    // Both loading notices go out at once, one after the other, before the level is there.
    ASSERT_EQ(services_.host->Notices().size(), 2u);
    EXPECT_EQ(services_.host->Notices()[0], (HostNotice{"ADShowNative", "102"}));
    EXPECT_EQ(services_.host->Notices()[1], (HostNotice{"ADShowNative", "144"}));
    EXPECT_EQ(Scene(), "GunSelection");
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    auto* gun = dynamic_cast<GunSelectionHandler*>(&screen());
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->async);

    // A second press while it loads starts nothing more.
    gun->SelectVehicle();
    EXPECT_EQ(services_.host->Notices().size(), 2u);
    EXPECT_EQ(GameManager::Instance()->CurrentBike, session.CurrentBike);
    EXPECT_EQ(GameManager::Instance()->CurrentChracter, session.CurrentChracter);

    for (int i = 0; i < 120 && Scene() != "GamePlay"; ++i) engine_->RunFrames(1);
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(SavedBytes(), before) << "no gun is recorded";
}

TEST_F(Loadout, TheVideoAlertIsInChineseOnAChinesePhone) {
    services_.language->Set(DeviceLanguage::ChineseSimplified);
    Seed(Record(0));
    Open("BikeSelection");
    ASSERT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_EQ(Obj("/Canvas/Title")->GetComponent<Text>()->text, "选择摩托车");
    services_.host->QueueAnswer("TestADShowVideo", "callMsg", "GetCoins");
    services_.host->QueueAnswer("TestADShowVideo", "callFail", "closed");
    Click("/Canvas/FreeCoins");
    engine_->RunFrames(1);
    Click("/Canvas/FreeCoins");
    engine_->RunFrames(1);
    EXPECT_EQ(Count("ADShowAlert", "恭喜成功获得2500金币奖励!"), 1);
    EXPECT_EQ(Count("ADShowAlert", "观看完整视频才能获得奖励!"), 1);
    EXPECT_EQ(Saved().coins, 2500);
}

// Faults the screens guard against.
TEST_F(Loadout, AVideoWatchedAfterLeavingTheScreenIsStillPaid) {
    Seed(Record(100));
    Open("BikeSelection");
    services_.host->QueueAnswer("TestADShowVideo", "callMsg", "GetCoins");
    Click("/Canvas/FreeCoins");
    Click("/Canvas/Select");  // the answer comes after the screen has gone
    engine_->RunFrames(1);
    engine_->RunFrames(1);
    ASSERT_EQ(Scene(), "CharacterSelection");
    EXPECT_EQ(Saved().coins, 2600);
    EXPECT_EQ(DataHandler::Instance()->Data.coins, 2600);
}

TEST_F(Loadout, AVideoOnAFullPurseHoldsTheBalanceAtItsLargest) {
    Seed(Record(std::numeric_limits<std::int32_t>::max() - 1000));
    Open("GunSelection");
    services_.host->QueueAnswer("TestADShowVideo", "callMsg", "GetCoins");
    Click("/Canvas/FreeCoins");
    engine_->RunFrames(1);
    EXPECT_EQ(Saved().coins, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Loadout, NothingIsChargedTwiceAndALockedItemCannotBeChosen) {
    Seed(Record(5000));
    Open("BikeSelection");
    SelectionScreen& sc = screen();
    sc.BuyButton();  // bike 1 is owned: a stale press
    EXPECT_EQ(Saved().coins, 5000);

    sc.RightFun();  // bike 2, locked
    sc.SelectVehicle();
    engine_->RunFrames(1);
    EXPECT_EQ(Scene(), "BikeSelection");
    EXPECT_EQ(GameManager::Instance()->CurrentBike, 0);
}

TEST_F(Loadout, APurchaseThatCannotBeSavedIsNotMade) {
    Seed(Record(5000));
    Open("BikeSelection");
    Click("/Canvas/Right");
    // A full disk: no file may grow by a byte, so every write fails (reads still work).
    rlimit normal{};
    ::getrlimit(RLIMIT_FSIZE, &normal);
    const rlimit full{0, normal.rlim_max};
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    Click("/Canvas/Buy");
    ::setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(Shown("/Canvas/Purchased"));
    ExpectOwned(false, "not saved, not bought");
    EXPECT_EQ(CoinsText(), "5000");
    EXPECT_EQ(DataHandler::Instance()->Data.coins, 5000);
    EXPECT_FALSE(DataHandler::Instance()->Data.Bikes[1].isUnlock);
}

TEST_F(Loadout, AHostThatRefusesTheNoticesDoesNotStopTheScreen) {
    Seed(Record(7000));
    Open("CharacterSelection");
    services_.host->FailOn("ADShowNative", "no such method");
    Click("/Canvas/Right");
    EXPECT_EQ(screen().Number(), 2);
    Click("/Canvas/Buy");
    EXPECT_TRUE(Saved().character[1].isUnlock);
    Click("/Canvas/Select");
    engine_->RunFrames(1);
    EXPECT_EQ(Scene(), "GunSelection");
}

}  // namespace
}  // namespace sc::test
