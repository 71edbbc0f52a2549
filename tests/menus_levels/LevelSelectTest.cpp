// The level-selection screen as the player meets it: the real scene, a save file, the host's
// answers to the unlock video, and the session values the gameplay scene reads afterwards.

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/LevelFiles.h"
#include "game/level/LevelManager.h"
#include "tests/menus_levels/LevelSelectFixture.h"

namespace sc::test {
namespace {

// These notices are compared whole, method and argument together. The tests expect kLevelChoose
// when a chapter's levels are refreshed, when a level is picked and when the unlock offer closes;
// kCommon when the offer opens; and kHome on the way back to the main menu.
const HostNotice kLevelChoose{"ADShowNative", "105"};
const HostNotice kCommon{"ADShowNative", "101"};
const HostNotice kHome{"ADShowNative", "106"};
const HostNotice kUnlockVideo{"TestADShowVideo", "Unlock"};

// The chapters' level counts from the chapter index, which the buttons must match one for one.
std::size_t GameplayLevels(int chapter) {
    // A negative count becomes 0 before the cast. Cast directly, -1 would turn into the largest
    // size_t and pass the test's check for more than zero levels.
    const int n = levelfiles::ChapterLevelCount(levelfiles::kIndex, chapter);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

// Checks the wiring in the scene rather than the effect of a tap: each handler's button list must
// hold the same buttons, in the same order, as the grid paths Level1, Level2 and so on.
TEST_F(LevelSelectScreen, EachChapterHasOneButtonPerGameplayLevelPassingItsOwnNumber) {
    Open(Progress(1));
    const std::size_t counts[] = {GameplayLevels(1), GameplayLevels(2)};
    ASSERT_GT(counts[0], 0u);
    ASSERT_GT(counts[1], 0u);
    for (int chapter = 1; chapter <= 2; ++chapter) {
        LevelsHandler& h = Handler(chapter);
        // Locked set means the buttons obey the saved progress. With it cleared every button
        // opens, as the unlocked cases of LevelButtons show.
        EXPECT_TRUE(h.Locked) << "levels follow the saved progress";
        EXPECT_EQ(h.ModeSelect.Get(), Find(kModeSelect));
        EXPECT_EQ(h.unlockPanel.Get(), Find(kPanel)->GetComponent<UnlockPanel>());
        ASSERT_EQ(h.LevelButtons.size(), counts[chapter - 1]) << "chapter " << chapter;
        for (std::size_t i = 0; i < h.LevelButtons.size(); ++i) {
            const std::string path = LevelButton(chapter, static_cast<int>(i) + 1);
            Button* b = h.LevelButtons[i].Get();
            // Asserted rather than expected, because the next lines read through b.
            ASSERT_EQ(b, Find(path)->GetComponent<Button>()) << path;
            // Exactly one call per button. The assertion also guards the index below.
            ASSERT_EQ(b->onClick.persistent.size(), 1u) << path;
            const PersistentCall& c = b->onClick.persistent[0];
            EXPECT_EQ(c.target.Get(), &h) << path;
            EXPECT_EQ(c.operation, "PlayLevel") << path;
            EXPECT_EQ(c.arg.kind, ArgKind::Int) << path;
            // Levels are numbered from 1 while the list counts from 0, so the button at index 0
            // must pass 1. This argument ends up in GameManager's CurrentLevel.
            EXPECT_EQ(c.arg.i, static_cast<int>(i) + 1) << path;
        }
    }
    EXPECT_TRUE(Active(kModeSelect)) << "the screen opens on the chapter choice";
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(LevelSelectScreen, StartRunsTimeAgainAndReadsTheFileButLeavesTheButtons) {
    Time::SetTimeScale(0);  // left paused by a level that went back to the menu
    Open(Progress(5));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(DataHandler::Instance()->Data.chapters[0].unlockLevels, 5);
    // The record has five open levels, yet none can be pressed: opening the screen reads the file,
    // and only choosing a chapter applies it to the buttons.
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 0))
        << "the buttons wait for a chapter to be chosen";
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Find("/Canvas/Coins/Amount")->GetComponent<Text>()->text, "4000");
    // Changes the record in memory only, without saving. The amount goes from 4000 to 6500 after
    // one frame, so the text follows the live data and not the file.
    DataHandler::Instance()->Data.coins += 2500;  // a reward earned on this screen
    Frame();
    EXPECT_EQ(Find("/Canvas/Coins/Amount")->GetComponent<Text>()->text, "6500");
}

struct StatusCase {
    const char* name;
    int chapter;
    int unlockLevels;
    bool locked;
    // May exceed the number of buttons. FirstOpen stops at the end of the list, so 99 stands for
    // all of them and the cases need not know how long a chapter is.
    std::size_t open;  // buttons that can be pressed, from level 1
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// StatusCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class LevelButtons : public LevelSelectScreen, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(LevelButtons, FollowTheChaptersOpenLevels) {
    const StatusCase& c = GetParam();
    // A second-chapter case also needs that chapter unlocked, or the tap below would bring up the
    // unlock offer instead of the level list.
    GameData saved = c.chapter == 1 ? Progress(c.unlockLevels) : Progress(1, true, c.unlockLevels);
    Open(saved);
    LevelsHandler& h = Handler(c.chapter);
    // Set between loading and tapping: the handler exists only once Open has loaded the scene, and
    // the tap runs the refresh that reads this flag.
    h.Locked = c.locked;
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter" + std::to_string(c.chapter)));
    EXPECT_EQ(GameManager::Instance()->isSimpleMode, c.chapter == 1);
    EXPECT_EQ(Pressable(c.chapter), FirstOpen(h.LevelButtons.size(), c.open));
    for (auto& b : h.LevelButtons) EXPECT_TRUE(b->gameObject()->activeSelf()) << "closed levels stay in sight";
    // Open clears the notices from start-up, so the full list can be compared: one tap on a
    // chapter gives one notice.
    EXPECT_EQ(Notices(), std::vector<HostNotice>{kLevelChoose});

    // Each button wears the face of its state: its number when open, a padlock when shut.
    Frame();
    // The faces are read after a frame, while the pressable state was already right straight after
    // the tap. With five open, index 4 (level 5) shows Open and index 5 (level 6) shows Shut.
    for (std::size_t i = 0; i < h.LevelButtons.size(); ++i) {
        const std::string path = LevelButton(c.chapter, static_cast<int>(i) + 1);
        EXPECT_EQ(Active(path + "/Open"), i < c.open) << path;
        EXPECT_EQ(Active(path + "/Shut"), i >= c.open) << path;
    }
}

// The cases cover both edges of the saved count: 0 and -3 open nothing, and 99 opens every button
// without running past the list. GoogleTest builds test names from the case names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LevelButtons,
                         ::testing::Values(StatusCase{"OnlyTheFirstLevelOfANewGame", 1, 1, true, 1},
                                           StatusCase{"FiveLevelsWon", 1, 5, true, 5},
                                           StatusCase{"MoreOpenThanButtons", 1, 99, true, 99},
                                           StatusCase{"NothingOpen", 1, 0, true, 0},
                                           StatusCase{"BrokenNegativeCount", 1, -3, true, 0},
                                           StatusCase{"UnlockedScreenIgnoresProgress", 1, 1, false, 99},
                                           StatusCase{"SecondChapterThreeOpen", 2, 3, true, 3},
                                           StatusCase{"SecondChapterAllOpen", 2, 4, true, 4},
                                           StatusCase{"SecondChapterUnlockedScreen", 2, 0, false, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectScreen, EachRefreshReadsWhatOtherScenesSaved) {
    Open(Progress(1));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 1));
    ASSERT_TRUE(Click("/Canvas/Chapter1Levels/Back"));

    // A level won meanwhile (the gameplay scene saves its progress itself).
    GameData won = Saved();
    // The change is made on a copy loaded from the file and saved straight back, leaving
    // DataHandler's record alone. Only a refresh that reads the file again can go from one open
    // level to four.
    won.chapters[0].unlockLevels = 4;
    ASSERT_TRUE(SaveLoadManager::SaveDate(won));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 4));
}

TEST_F(LevelSelectScreen, ChapterButtonsSwitchBetweenTheChoiceAndTheLevelList) {
    Open(Progress(2, true, 1));
    // The operation itself leaves the chapter panel to the button's wiring for the first chapter.
    Handler(1).ModeSelection(true);
    // Called directly, the operation refreshes the buttons but leaves the chapter choice on
    // screen; the tap on Chapter1 below also runs the button's other wiring, which swaps the
    // panels.
    EXPECT_TRUE(Active(kModeSelect));
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 2));

    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    EXPECT_FALSE(Active(kModeSelect));
    EXPECT_TRUE(Active("/Canvas/Chapter1Levels"));
    EXPECT_FALSE(Active("/Canvas/Chapter2Levels"));
    EXPECT_TRUE(GameManager::Instance()->isSimpleMode);
    EXPECT_FALSE(Click(LevelButton(1, 3))) << "level 3 is still closed";

    // Remembers how many notices there are, so that NoticesSince returns only those sent by the
    // next step.
    const std::size_t before = Notices().size();
    ASSERT_TRUE(Click("/Canvas/Chapter1Levels/Back"));
    EXPECT_TRUE(Active(kModeSelect));
    EXPECT_EQ(NoticesSince(before), std::vector<HostNotice>{kLevelChoose});

    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    EXPECT_FALSE(Active(kModeSelect));
    EXPECT_TRUE(Active("/Canvas/Chapter2Levels"));
    EXPECT_FALSE(Active("/Canvas/Chapter1Levels"));
    // The tap on Chapter1 set this flag, so finding it cleared shows that entering the second
    // chapter writes it.
    EXPECT_FALSE(GameManager::Instance()->isSimpleMode);
    EXPECT_EQ(Pressable(2), FirstOpen(Handler(2).LevelButtons.size(), 1));
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(LevelSelectScreen, AClosedSecondChapterOffersTheUnlockAndChangesNothingElse) {
    for (bool wasFirstChapter : {true, false}) {
        SCOPED_TRACE(wasFirstChapter ? "after the first chapter" : "fresh session");
        // Each pass writes the save again, reloads both scenes and clears the notices, so the
        // exact list checked below belongs to this pass alone.
        Open(Progress(3));
        GameManager::Instance()->isSimpleMode = wasFirstChapter;
        Handler(2).LevelButtons[0]->interactable = true;  // as some earlier refresh left it
        const std::vector<bool> buttons = Pressable(2);

        ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
        EXPECT_TRUE(Active(kPanel));
        EXPECT_TRUE(Active(kModeSelect)) << "the choice stays up, over the level list";
        EXPECT_EQ(GameManager::Instance()->isSimpleMode, wasFirstChapter);
        EXPECT_EQ(Pressable(2), buttons);
        // A refresh would have added kLevelChoose. The record has one open level in this chapter,
        // the same pattern the buttons already show, so it is this list that proves no refresh
        // ran.
        EXPECT_EQ(Notices(), std::vector<HostNotice>{kCommon}) << "no level refresh";

        ASSERT_TRUE(Click("/Canvas/UnlockPanel/Panel/Close"));
        EXPECT_FALSE(Active(kPanel));
        EXPECT_EQ(Notices().back(), kLevelChoose);
        EXPECT_FALSE(Saved().chapters[1].isUnlock);
    }
}

// The answer to the unlock video, in both languages.
struct VideoCase {
    const char* name;
    bool chinese;
    const char* method;  // how the host answers
    const char* text;
    bool unlocks;
    // The exact text the host is asked to show, which depends on both the outcome and the device
    // language.
    const char* alert;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class UnlockVideo : public LevelSelectScreen, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(UnlockVideo, OpensTheChapterOnlyForAVideoWatchedToTheEnd) {
    const VideoCase& c = GetParam();
    // Set before Open, so the services and the screen load with this language already in place.
    if (c.chinese) services_.language->Set(DeviceLanguage::ChineseSimplified);
    Open(Progress(8));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    // Taken after the offer is up and before the video is asked for, so any difference later comes
    // from handling the answer.
    const std::string bytes = SavedBytes();
    const std::size_t before = Notices().size();
    ASSERT_TRUE(Click(kWatch));
    EXPECT_EQ(NoticesSince(before), std::vector<HostNotice>{kUnlockVideo});
    EXPECT_TRUE(Active(kPanel)) << "the offer waits for the host's answer";

    AnswerVideo(c.method, c.text);
    // Order matters in this comparison. A watched video gives three notices: the request, the
    // panel's closing notice and the alert. A skipped one gives two, because the panel stays open.
    std::vector<HostNotice> expected{kUnlockVideo};
    if (c.unlocks) expected.push_back(kLevelChoose);  // the panel closes before the alert
    expected.push_back(HostNotice{"ADShowAlert", c.alert});
    EXPECT_EQ(NoticesSince(before), expected);
    EXPECT_EQ(Active(kPanel), !c.unlocks);
    EXPECT_EQ(DataHandler::Instance()->Data.chapters[1].isUnlock, c.unlocks);
    // The unlock has to reach the file as well as the record in memory, since a chapter tap reads
    // the file again.
    EXPECT_EQ(Saved().chapters[1].isUnlock, c.unlocks);
    if (!c.unlocks) {
        EXPECT_EQ(SavedBytes(), bytes) << "nothing is written";
    }
    EXPECT_TRUE(Active(kModeSelect)) << "the unlock does not enter the chapter";
    EXPECT_FALSE(GameManager::Instance()->isSimpleMode) << "as the session started";

    // The chapter button now goes in (or offers the video again).
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    // Entering the chapter means its list is shown and the choice is hidden. After a skipped video
    // the whole expression must be false and the offer up again.
    EXPECT_EQ(Active("/Canvas/Chapter2Levels") && !Active(kModeSelect), c.unlocks);
    EXPECT_EQ(Active(kPanel), !c.unlocks);
    EXPECT_EQ(Errors(), 0) << Lines();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockVideo,
    ::testing::Values(VideoCase{"Watched", false, "callMsg", "ok", true, UnlockPanel::kUnlockedEn},
                      VideoCase{"WatchedChinese", true, "callMsg", "ok", true, UnlockPanel::kUnlockedCh},
                      VideoCase{"Skipped", false, "callFail", "closed early", false, UnlockPanel::kNotWatchedEn},
                      VideoCase{"SkippedChinese", true, "callFail", "closed early", false, UnlockPanel::kNotWatchedCh}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectScreen, AfterASkippedVideoTheNextOneStillCounts) {
    Open(Progress(2));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    ASSERT_TRUE(Click(kWatch));
    AnswerVideo("callFail", "closed early");
    // The panel is still open after the skip, so Watch can be tapped again without going back
    // through the chapter button. The second answer must reach the second request.
    ASSERT_TRUE(Active(kPanel));
    ASSERT_TRUE(Click(kWatch));
    AnswerVideo("callMsg", "ok");
    EXPECT_FALSE(Active(kPanel));
    EXPECT_TRUE(Saved().chapters[1].isUnlock);
    EXPECT_EQ(Saved().chapters[0].unlockLevels, 2) << "the rest of the record is kept";
    EXPECT_EQ(Saved().coins, 4000);
}

TEST_F(LevelSelectScreen, AVideoWatchedAfterLeavingTheScreenStillOpensTheChapter) {
    Open(Progress(2));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    ASSERT_TRUE(Click(kWatch));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Back"));
    Frame();
    ASSERT_EQ(engine_->ActiveScene().name(), "MainMenu");
    // The panel is gone along with its scene, so the answer below has to be handled without it.
    ASSERT_EQ(SceneLoader::FindLive(kPanel), nullptr);

    // Counted after leaving, so the video request and the notice for the main menu stay out of the
    // comparison.
    const std::size_t before = Notices().size();
    AnswerVideo("callMsg", "ok");
    EXPECT_TRUE(Saved().chapters[1].isUnlock);
    // Only the alert is sent. The kLevelChoose that comes before it in UnlockVideo belongs to
    // closing the panel, and here there is no panel to close.
    EXPECT_EQ(NoticesSince(before), (std::vector<HostNotice>{{"ADShowAlert", UnlockPanel::kUnlockedEn}}));
    EXPECT_EQ(Errors(), 0) << Lines();
}

TEST_F(LevelSelectScreen, ARecordWithoutASecondChapterNeverClaimsTheUnlock) {
    GameData one = Progress(3);
    // Drops the second chapter's entry, so there is no index 1 in which to record the unlock.
    one.chapters.resize(1);
    Open(one);
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    EXPECT_TRUE(Active(kPanel));
    ASSERT_TRUE(Click(kWatch));
    // Counted after the tap on Watch, so the request itself is left out and the list must stay
    // empty.
    const std::size_t before = Notices().size();
    AnswerVideo("callMsg", "ok");
    EXPECT_TRUE(Active(kPanel));
    EXPECT_TRUE(NoticesSince(before).empty()) << "no success alert";
    EXPECT_GE(Errors(), 1);
    // The failed unlock must not add a chapter to the saved record either.
    EXPECT_EQ(Saved().chapters.size(), 1u);

    // The first chapter still plays.
    ASSERT_TRUE(Click("/Canvas/UnlockPanel/Panel/Close"));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 3));
}

TEST_F(LevelSelectScreen, ChoosingALevelFillsTheSessionThenLoadsTheBikeScreen) {
    Open(Progress(4, true, 2));
    // Neither the default nor the level tapped below, so a 1 afterwards can only come from the
    // tap.
    GameManager::Instance()->CurrentLevel = 7;  // left by an earlier level
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    const std::size_t before = Notices().size();
    ASSERT_TRUE(Click(LevelButton(1, 1)));
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->CurrentLevel, 1);
    EXPECT_EQ(gm->SessionStatus, 1);
    EXPECT_TRUE(gm->isSimpleMode);
    EXPECT_EQ(NoticesSince(before), std::vector<HostNotice>{kLevelChoose});
    // Asserts that the tap left a load handle behind. The session values are checked before the
    // scene changes and again after it, because the next scene reads them.
    ASSERT_TRUE(Handler(1).async);
    EXPECT_EQ(engine_->ActiveScene().name(), "LevelSelect") << "the bike screen loads in the background";
    // Stops as soon as the scene changes. The limit of ten frames turns a load that never finishes
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && engine_->ActiveScene().name() == "LevelSelect"; ++i) Frame();
    EXPECT_EQ(engine_->ActiveScene().name(), "BikeSelection");
    EXPECT_EQ(gm->CurrentLevel, 1);
    EXPECT_EQ(gm->SessionStatus, 1);
}

TEST_F(LevelSelectScreen, ASecondTapWhileTheBikeScreenLoadsOnlyChangesTheLevel) {
    // All four levels of the second chapter are open, so the taps on levels 2 and 4 are both
    // accepted.
    Open(Progress(1, true, 4));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    ASSERT_TRUE(Click(LevelButton(2, 2)));
    ASSERT_TRUE(Click(LevelButton(2, 4)));
    // Runs all ten frames without stopping at the scene change, which gives a second load time to
    // show up in the build count.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(engine_->ActiveScene().name(), "BikeSelection");
    EXPECT_EQ(builds_["BikeSelection"], 1);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 4);
    EXPECT_FALSE(GameManager::Instance()->isSimpleMode);
}

TEST_F(LevelSelectScreen, WithoutABikeScreenTheLoadFailsAloudAndTheChoiceStands) {
    // Replaces the list given in SetUp, leaving out the bike screen.
    engine_->SetBuildList({"Boot", "MainMenu", "LevelSelect"});
    Open(Progress(3));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    ASSERT_TRUE(Click(LevelButton(1, 3)));
    Frame();
    EXPECT_TRUE(log_->Contains("Scene 'BikeSelection' is not in the build list"));
    // The handle exists but is marked as failed. A failed load must not block the next tap,
    // whereas a running one does not start again.
    EXPECT_TRUE(Handler(1).async->failed);
    EXPECT_EQ(engine_->ActiveScene().name(), "LevelSelect");
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 3);
    EXPECT_EQ(GameManager::Instance()->SessionStatus, 1);
    // Another tap tries again.
    ASSERT_TRUE(Click(LevelButton(1, 2)));
    // The message appears once per attempt, so a count of two shows that the second tap really
    // asked for the scene again.
    EXPECT_EQ(log_->Count("Scene 'BikeSelection' is not in the build list"), 2);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 2);
}

TEST_F(LevelSelectScreen, AHostThatRefusesTheNoticesDoesNotStopThePlayer) {
    Open(Progress(2));
    // Set after Open, so only the notices sent by the taps below are refused.
    host().FailOn("ADShowNative", "no such method");
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    EXPECT_EQ(Pressable(1), FirstOpen(Handler(1).LevelButtons.size(), 2)) << "the refresh goes on";
    ASSERT_TRUE(Click(LevelButton(1, 2)));
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 2);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(engine_->ActiveScene().name(), "BikeSelection");
    EXPECT_TRUE(log_->Contains("no such method"));
}

TEST_F(LevelSelectScreen, AVideoTheHostCannotShowLeavesTheOfferUp) {
    Open(Progress(2));
    // Only the video call fails. The ordinary notices still go through, and no answer is ever
    // posted for this request.
    host().FailOn("TestADShowVideo", "no video today");
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter2"));
    ASSERT_TRUE(Click(kWatch));
    Frame();
    EXPECT_TRUE(log_->Contains("no video today"));
    EXPECT_TRUE(Active(kPanel));
    EXPECT_FALSE(Saved().chapters[1].isUnlock);
    ASSERT_TRUE(Click("/Canvas/UnlockPanel/Panel/Close"));
    EXPECT_FALSE(Active(kPanel));
}

TEST_F(LevelSelectScreen, BackGoesToTheMainMenu) {
    Open(Progress(1));
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Back"));
    // Checked before the frame runs: the notice goes out with the tap itself, and the scene change
    // is looked for one frame later.
    EXPECT_EQ(Notices(), std::vector<HostNotice>{kHome});
    Frame();
    EXPECT_EQ(engine_->ActiveScene().name(), "MainMenu");
}

}  // namespace
namespace {

// A content folder that is the real one plus one first-chapter level written as a file and listed
// last in the chapter index, as a level designer adds one.
class ContentWithExtraLevel {
public:
    // Builds the folder mostly from symbolic links, so the real content is neither copied nor
    // changed. The content setting is switched last, so an exception while building leaves it
    // pointing at the real folder.
    explicit ContentWithExtraLevel(const std::filesystem::path& dir) : dir_(dir), real_(ProjectSettings::ContentDir()) {
        namespace fs = std::filesystem;
        // The levels folder is a real directory, not a link, because it has to hold files of its
        // own beside the linked ones.
        fs::create_directories(dir_ / "levels");
        for (const auto& e : fs::directory_iterator(real_))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        // The index is left out of the links. Writing to it through a link would overwrite the
        // real chapters.json.
        for (const auto& e : fs::directory_iterator(fs::path(real_) / "levels"))
            if (e.path().filename() != "chapters.json") fs::create_symlink(e.path(), dir_ / "levels" / e.path().filename());
        Json index = Json::parse(std::ifstream(fs::path(real_) / "levels" / "chapters.json"));
        // Index 0 is the first chapter. Added at the end, the new level takes the highest number
        // and the others keep theirs: after nine levels it would be number 10.
        index["chapters"][0].push_back("extra.level.json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir_ / "levels" / "chapters.json") << index.dump(1);
        // Taken after the addition, so the count includes the extra level and is also that level's
        // number.
        levels_ = static_cast<int>(index["chapters"][0].size());
        // A fight among barrels: three gangsters to clear, on the first level's street.
        Json level = {
            {"level", "Extra"},
            {"SpawnPoint", "Spawn"},
            {"Objective", 3},
            {"isTimeBased", true},
            {"LevelTime", 90},
            {"Instruction", "clear the barrel yard"},
            {"InstructionCh", "清理油桶场"},
            {"LevelObject",
             {{"children",
               {{{"name", "Spawn"}, {"position", {0, 0, 0}}},
                {{"name", "Gangsters"},
                 {"children",
                  {{{"name", "Gangster1"}, {"prefab", "prefabs/gangster_fighter.prefab.json"}, {"position", {2, 0, 30}}},
                   {{"name", "Gangster2"}, {"prefab", "prefabs/gangster_fighter.prefab.json"}, {"position", {-2, 0, 34}}},
                   {{"name", "Gangster3"}, {"prefab", "prefabs/gangster_fighter.prefab.json"}, {"position", {0, 0, 38}}}}}}}}}}};
        std::ofstream(dir_ / "levels" / "extra.level.json") << level.dump(1);
        // This setting is shared by the whole process, which is why the destructor has to put it
        // back.
        ProjectSettings::SetContentDir(dir_.string());
    }
    ~ContentWithExtraLevel() {
        // Restored before the folder is deleted, so the setting never points at a missing
        // directory. remove_all deletes the links themselves and does not follow them into the
        // real content.
        ProjectSettings::SetContentDir(real_);
        // With an error code, a failed deletion is reported there instead of being thrown out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    int Levels() const { return levels_; }

private:
    std::filesystem::path dir_;
    std::string real_;
    int levels_ = 0;
};

}  // namespace

TEST_F(LevelSelectScreen, ALevelAddedAsAFileGetsItsButtonAndPlaysInTheGameplayScene) {
    // Must come before Open, because the scenes read the content folder as they load, and must
    // live to the end of the test, because the gameplay scene is loaded from it too.
    ContentWithExtraLevel content(game_.dataDir() / "content");
    const int n = content.Levels();
    // With n levels open the last button, the added one, can be pressed.
    Open(Progress(n));
    ASSERT_EQ(Handler(1).LevelButtons.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(Find("/Canvas/ModeSelect/Chapter1/Levels")->GetComponent<Text>()->text, std::to_string(n) + " LEVELS");
    ASSERT_TRUE(Click("/Canvas/ModeSelect/Chapter1"));
    Frame();
    const std::string last = LevelButton(1, n);
    EXPECT_EQ(Find(last + "/Open/Number")->GetComponent<Text>()->text, std::to_string(n));
    ASSERT_TRUE(Click(last)) << "the added level is open once the one before it is won";
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, n);

    std::vector<std::string> errors;
    // Loads the gameplay scene directly instead of through the engine, as it is not in this
    // fixture's build list. Its objects are therefore looked up through the scene itself and not
    // with FindLive.
    auto scene = levelfiles::LoadFile("scenes/GamePlay.scene.json", "GamePlay", -1, errors);
    // The error list may be empty even when no scene came back, and front() on an empty vector is
    // undefined.
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* director = scene->FindByPath("/Director");
    ASSERT_NE(director, nullptr);
    const LevelManager& lm = *director->GetComponent<LevelManager>();
    // Asserted first because back() below needs a list that is not empty. The gameplay scene must
    // hold as many levels as the selection screen has buttons.
    ASSERT_EQ(lm.Levels.size(), static_cast<std::size_t>(n));
    // The names come from the level file: its "level" value, Extra, names the object under
    // /Levels, and its "SpawnPoint" value, Spawn, names the child whose transform is used.
    EXPECT_EQ(lm.Levels.back().LevelObject.Get(), scene->FindByPath("/Levels/Extra"));
    EXPECT_EQ(lm.Levels.back().SpawnPoint.Get(), scene->FindByPath("/Levels/Extra/Spawn")->transform());
    EXPECT_EQ(lm.Levels.back().Objective, 3);
    EXPECT_EQ(lm.Levels.back().LevelTime, 90);
    EXPECT_EQ(lm.Levels.back().InstructionCh, "清理油桶场");
}

}  // namespace sc::test
