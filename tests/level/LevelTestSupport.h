#pragma once
// The level fixture scene in a run of the game (the shared harness: test services, the save file
// in its data folder), a build list with the menu at position 1 and the fixture at 2, and helpers
// to start a level, report kills and read the save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "game/level/LevelManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"
#include "game/level/LevelFiles.h"
#include "game/state/SaveLoadManager.h"
#include "kits/fade/ScreenFade.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWall.h"

namespace sc::test {

constexpr const char* kFixture = "scenes/GamePlay.scene.json";

class LevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        game_.BuildList({"Loading", "MainMenu", "GamePlay"});
        // The menus are other screens' business: empty stand-ins keep these tests to the level.
        engine_->SetSceneSource([this](const std::string& name, int index, std::vector<std::string>& errs) {
            if (name == "GamePlay") return LoadFixture(index, errs);
            return std::make_unique<Scene>(name, index);
        });
    }

    std::unique_ptr<Scene> LoadFixture(int index, std::vector<std::string>& errs) {
        Json doc = Json::parse(std::ifstream(SceneLoader::ResolveContentPath(kFixture)));
        if (!levelfiles::Assemble(doc, kFixture, errs)) return nullptr;
        if (patch_) patch_(doc);
        return SceneLoader::LoadJson(doc, kFixture, "GamePlay", index, errs);
    }

    GameManager& gm() { return *GameManager::Instance(); }

    // Starts a level as the menus do (SessionStatus 1).
    void Play(bool firstChapter, int level, int bike = 1) {
        gm().isSimpleMode = firstChapter;
        gm().CurrentLevel = level;
        gm().CurrentBike = bike;
        gm().SessionStatus = 1;
        Load();
    }
    // Starts the scene as it would start on its own, from the director's StartLevel and VehicalNo.
    void PlayDirect() {
        gm().SessionStatus = 0;
        Load();
    }
    void Load() {
        const bool ok = engine_->LoadSceneNow("GamePlay");
        std::string why;
        if (!ok)
            for (auto& l : log_->Lines()) why += l.text + "\n";
        ASSERT_TRUE(ok) << "the fixture scene does not load:\n" << why;
        if (!wallLevel_.empty()) {
            std::string nav;
            ASSERT_TRUE(RebuildNavigation(*engine_, nav)) << nav;
        }
    }

    // The tests' own wall (tests/support/TestWall.h) among the objects of `level` (e.g. "L7") in
    // every load from now on, with the navigation mesh rebuilt round it.
    void WithTestWall(const std::string& level) {
        wallLevel_ = level;
        patch_ = [level, before = patch_](Json& doc) {
            if (before) before(doc);
            AddTestWall(doc, level);
        };
    }

    // Changes the director's content before the scene is built.
    void PatchDirector(std::function<void(Json& fields)> f) {
        patch_ = [f, before = patch_](Json& doc) {
            if (before) before(doc);
            for (auto& o : doc["objects"])
                if (!o.contains("prefab") && o.value("name", "") == "Director") f(o["components"][0]["fields"]);
        };
    }
    // Changes the record of the first chapter's `level` (from 1) before the scene is built.
    void PatchLevelRecord(int level, std::function<void(Json& record)> f) {
        PatchDirector([level, f](Json& d) { f(d["Levels"][static_cast<std::size_t>(level - 1)]); });
    }
    // Chapters that end after their first `first` and `second` levels, for the rules of a
    // chapter's last level on the fixture's levels whose numbers the tests know.
    void ChaptersOf(std::size_t first, std::size_t second) {
        PatchDirector([first, second](Json& f) {
            if (f["Levels"].size() > first) f["Levels"].erase(f["Levels"].begin() + static_cast<long>(first), f["Levels"].end());
            if (f["Mode2Levels"].size() > second)
                f["Mode2Levels"].erase(f["Mode2Levels"].begin() + static_cast<long>(second), f["Mode2Levels"].end());
        });
    }

    LevelManager& lm() {
        LevelManager* m = LevelManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    GameObject* Obj(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // A point by the tests' wall (its 12 m run north-south): `across` metres east of its middle
    // line (its faces are at ±0.2), `along` metres north of its middle, `up` over the ground it
    // stands on.
    Vector3 ByWall(float across, float up, float along) {
        GameObject* wall = Obj("/Levels/" + wallLevel_ + "/Wall");
        const Vector3 w = wall ? wall->transform()->position() : Vector3{};
        return {w.x + across, w.y - 1.5f + up, w.z + along};
    }
    bool Shown(const std::string& path) {
        GameObject* g = Obj(path);
        return g && g->activeInHierarchy();
    }
    void Click(const std::string& path) {
        GameObject* g = Obj(path);
        ASSERT_NE(g, nullptr);
        g->GetComponent<Button>()->onClick.Invoke();
    }

    void Frame(int n = 1) { engine_->RunFrames(n, kFrame); }
    void Seconds(float s) { engine_->RunSeconds(s, kFrame); }
    // Runs the cut scene of the level to its end (and the frame that ends it).
    void PassCutScene() {
        Level_Data* rec = lm().CurrentRecord();
        ASSERT_NE(rec, nullptr);
        Seconds(rec->CutSceneTime + kFrame);
    }
    void CloseInstruction() { Click("/HUD/InstructionPanel/Close"); }

    // One enemy down, counted as every combat reporter counts it.
    void Kill() {
        LevelManager& m = lm();
        m.Objectives -= 1;
        m.OnLevelCheck();
        if (gm().isSimpleMode) gm().CarObjectives -= 1;
    }

    std::size_t Notices(const std::string& name, const std::string& parameter) const {
        std::size_t n = 0;
        for (auto& notice : services_.host->Notices())
            if (notice.name == name && notice.parameter == parameter) ++n;
        return n;
    }
    std::size_t Placements(const std::string& code) const {
        return Notices("ADShowNative", code) + Notices("TestADShowNative", code);
    }

    // The record in the save file now.
    GameData Saved() {
        auto d = SaveLoadManager::LoadData();
        EXPECT_NE(d, nullptr);
        return d ? *d : GameData{};
    }
    // A save file with this progress, before the level loads.
    void SeedSave(int coins, int unlock1, int unlock2, bool secondOpen = false) {
        GameData g;
        g.coins = coins;
        g.chapters = {{true, unlock1}, {secondOpen, unlock2}};
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        ASSERT_TRUE(SaveLoadManager::SaveDate(g));
    }

    ScreenFade& fade() { return *ScreenFade::Instance(); }

    GameHarness game_;
    TestServices& services_ = game_.services();
    const std::unique_ptr<Engine>& engine_ = game_.enginePtr();
    LogCapture* log_ = &game_.log();
    std::function<void(Json&)> patch_;
    std::string wallLevel_;  // the level that carries the tests' wall, if any
};

}  // namespace sc::test
