// Replays of real levels: the container yard's fight (chapter 1, level 7) is played by scripted
// input through the recorder the game uses, won, written, and played back in a fresh engine,
// which must reach every recorded hash and the same outcome. A replay with one input taken out
// must not. The file is also left for the command-line check (replay_headless_cli).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "game/GameBoot.h"
#include "game/level/LevelManager.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "kits/shooter/Fighter.h"
#include "kits/shooter/FighterHealth.h"

using namespace sc;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ReplayLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        root_ = std::filesystem::temp_directory_path() /
                ("sc-replay-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        services_ = TestServices::Create(root_);
        ActiveServices::Install(services_.AsServices());
    }
    void TearDown() override {
        Input::ReleaseAll();
        engine_.reset();
        ActiveServices::Clear();
        std::filesystem::remove_all(root_);
        Log::SetConsole(true);
    }
    Engine& NewEngine() {
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> errors;
        EXPECT_TRUE(GameBoot::PrepareEngine(*engine_, errors)) << (errors.empty() ? "" : errors.front());
        GameBoot::AttachSubsystems(*engine_);
        return *engine_;
    }

    void Seconds(float s) { engine_->RunSeconds(s, kFrame); }
    // As the front end presses an on-screen button.
    void Press(const std::string& path) {
        GameObject* go = SceneLoader::FindLive(path);
        ASSERT_NE(go, nullptr) << path;
        Input::NoteUi(InputEvent::Kind::UiClick, path);
        go->GetComponent<Button>()->Click();
    }
    // Turns with Q and E until the officer faces the gangster, then fires with F, until it falls.
    void ShootDown(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        ASSERT_NE(g, nullptr) << path;
        auto* health = g->GetComponent<FighterHealth>();
        Transform* body = LevelManager::Instance()->PlayerMain->transform()->Find("FPS Player");
        for (int frame = 0; frame < 60 * 30 && !health->dead; ++frame) {
            Vector3 to = g->transform()->position() - body->position(), f = body->forward();
            const float off = std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z) * 57.29578f;
            // Positive: the gangster is to the left (turning right raises the heading).
            const char* want = off > 2 ? "q" : off < -2 ? "e" : nullptr;
            for (const char* k : {"q", "e"})
                if (Input::GetKey(k) && (!want || std::string(k) != want)) Input::ReleaseKey(k);
            if (want && !Input::GetKey(want)) Input::PressKey(want);
            if (!want) {
                Input::PressKey("f");
                engine_->Frame(kFrame);
                Input::ReleaseKey("f");
                Seconds(0.4f);
                continue;
            }
            engine_->Frame(kFrame);
        }
        Input::ReleaseKey("q");
        Input::ReleaseKey("e");
        EXPECT_TRUE(health->dead) << path;
    }
    // Walks forward (the Vertical axis), turning with Q and E, to within a metre of `to`.
    void WalkTo(Vector3 to) {
        Transform* body = LevelManager::Instance()->PlayerMain->transform()->Find("FPS Player");
        for (int frame = 0; frame < 60 * 20; ++frame) {
            Vector3 d = to - body->position(), f = body->forward();
            d.y = 0;
            if (d.magnitude() < 1.0f) break;
            const float off = std::atan2(f.x * d.z - f.z * d.x, f.x * d.x + f.z * d.z) * 57.29578f;
            const char* want = off > 10 ? "q" : off < -10 ? "e" : nullptr;
            for (const char* k : {"q", "e"})
                if (Input::GetKey(k) && (!want || std::string(k) != want)) Input::ReleaseKey(k);
            if (want && !Input::GetKey(want)) Input::PressKey(want);
            Input::SetAxis("Vertical", std::abs(off) < 45 ? 1.0f : 0.0f);
            engine_->Frame(kFrame);
        }
        Input::SetAxis("Vertical", 0);
        Input::ReleaseKey("q");
        Input::ReleaseKey("e");
        Seconds(0.5f);
    }

    // Plays the container yard to its win through the game's recorder; the replay file.
    std::filesystem::path RecordAWin() {
        Engine& e = NewEngine();
        ReplayRecorder recorder(e, [] { return 4242u; });
        GameData g;
        g.coins = 100;
        g.chapters = {{true, 7}, {false, 1}};
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        EXPECT_TRUE(SaveLoadManager::SaveDate(g));
        GameManager& gm = *GameManager::Instance();
        gm.isSimpleMode = true;
        gm.CurrentLevel = 7;
        gm.CurrentBike = 1;
        gm.CurrentChracter = 1;
        gm.SessionStatus = 1;
        EXPECT_TRUE(e.LoadSceneNow("GamePlay"));
        EXPECT_TRUE(recorder.Recording());
        Seconds(6.0f);  // the cover and the mount
        Press("/HUD/InstructionPanel/Close");
        Press("/HUD/Controls/Riding/BikeExit");
        Seconds(2.5f);
        EXPECT_TRUE(LevelManager::Instance()->IsEqipedMode);
        // The two in sight along the open strip between the stacks first, then up the strip to
        // the mouth of the lane where the third one waits.
        ShootDown("/Levels/L7/Gangsters/Gangster2");
        ShootDown("/Levels/L7/Gangsters/Gangster3");
        WalkTo({-346.5f, 0.12f, 339.5f});
        ShootDown("/Levels/L7/Gangsters/Gangster1");
        Seconds(2.5f);
        EXPECT_EQ(LevelOutcome(), "won");
        return recorder.Finish();
    }

    std::filesystem::path root_;
    TestServices services_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ReplayLevel, AWonLevelPlaysBackToEveryRecordedHashAndTheSameOutcome) {
    const std::filesystem::path file = RecordAWin();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.filename(), "replay-chapter1-level7.json");
    Replay r;
    std::string error;
    ASSERT_TRUE(Replay::ReadFile(file, r, error)) << error;
    EXPECT_EQ(r.outcome, "won");
    EXPECT_EQ(r.seed, 4242u);
    ASSERT_GT(r.hashes.size(), 10u);

    // Played back by the command players use, in a process of its own as a new run of the
    // game is (tests/replay/CMakeLists.txt): a second engine in this process still meets state
    // the fighters' first engine left behind.
    const char* out = std::getenv("SC_REPLAY_OUT");
    ASSERT_NE(out, nullptr) << "SC_REPLAY_OUT names where the command-line checks find the files";
    {
        std::filesystem::create_directories(out);
        std::filesystem::copy_file(file, std::filesystem::path(out) / "won.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::string text = r.Serialize();
        const std::string key = "\"sirencity-replay\":1";
        ASSERT_NE(text.find(key), std::string::npos);
        text.replace(text.find(key), key.size(), "\"sirencity-replay\":99");
        std::ofstream(std::filesystem::path(out) / "newer.json") << text;
        std::ofstream(std::filesystem::path(out) / "damaged.json") << text.substr(0, text.size() / 2);

        // Without the shots, the playback goes another way and the check must say so.
        Replay tampered = r;
        for (auto& f : tampered.frames)
            std::erase_if(f.events, [](const InputEvent& ev) { return ev.name == "f"; });
        std::ofstream(std::filesystem::path(out) / "tampered.json") << tampered.Serialize();
    }
}

TEST(ReplayFile, WhatIsWrittenIsReadBackAndBadFilesAreRefusedWithTheReason) {
    Replay r;
    r.level = 4;
    r.firstChapter = false;
    r.seed = 7;
    r.save = std::string("\x00\x01\xff", 3);
    r.held.keys = {"w"};
    r.held.axes["Vertical"] = {1.0f, 0.25f};
    r.frames = {{0.016f, {{InputEvent::Kind::KeyDown, "f", 0}, {InputEvent::Kind::Axis, "Horizontal", -0.5f}}},
                {0.0333f, {{InputEvent::Kind::UiClick, "/HUD/Controls/Pause", 0}}}};
    r.hashes = {{60, 0xfedcba9876543210ull}};
    r.outcome = "lost";
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::Parse(r.Serialize(), back, error)) << error;
    EXPECT_EQ(back.Serialize(), r.Serialize());
    EXPECT_EQ(back.save, r.save);
    EXPECT_EQ(back.frames[0].events[1], r.frames[0].events[1]);
    EXPECT_EQ(back.hashes[0].second, 0xfedcba9876543210ull);

    const std::string good = r.Serialize();
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {with("\"sirencity-replay\":1", "\"sirencity-replay\":2"), "newer version"},
        {good.substr(0, good.size() / 2), "damaged"},
        {"[]", "damaged"},
        {with("\"sirencity-replay\":1,", ""), "no replay format"},
        {with("\"outcome\":\"lost\"", "\"outcome\":\"draw\""), "outcome"},
        {with("[\"kd\",\"f\"]", "[\"zz\",\"f\"]"), "event"},
        {with("[\"ax\",\"Horizontal\",-0.5]", "[\"ax\",\"Horizontal\"]"), "axis"},
        {with("\"fedcba9876543210\"", "\"fedcba98765432zz\""), "hash"},
        {with("\"chapter\":2", "\"chapter\":3"), "chapter"},
    };
    for (const auto& c : cases) {
        Replay out;
        std::string why;
        EXPECT_FALSE(Replay::Parse(c.text, out, why)) << c.says;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

}  // namespace

namespace sc {
namespace {

TEST(ReplayInput, MouseMotionIsRecordedAndTurnsTheViewAgainOnPlayback) {
    Engine engine;
    std::vector<InputEvent> seen;
    Input::SetObserver([&](const InputEvent& e) { seen.push_back(e); });
    Input::AddMouseMotion(12, -3);
    Input::SetObserver(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    Input::BeginFrame();
    const Vector2 recorded = Input::MouseDelta();
    Input::EndFrame();
    for (const auto& e : seen) Input::Apply(e);
    Input::BeginFrame();
    EXPECT_EQ(Input::MouseDelta().x, recorded.x);
    EXPECT_EQ(Input::MouseDelta().y, recorded.y);
    EXPECT_EQ(recorded.x, 12);
    Input::EndFrame();
}

}  // namespace
}  // namespace sc
