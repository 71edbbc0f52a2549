#pragma once
// The main menu's daily reward prefab in a run of the game (the shared harness: fixed clock,
// recorded notifications, the save file in its data folder), a scene with a save holder and the
// real prefab, and helpers to seed the save, start the menu and read the dialog back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/DailyNotification.h"
#include "game/menus/DailyReward.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

constexpr const char* kDailyPrefab = "prefabs/daily_reward_dialog.prefab.json";

class DailyScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine_->SetBuildList({"Menu"});
        engine_->SetSceneSource([this](const std::string& name, int index, std::vector<std::string>& errs) {
            return SceneLoader::LoadJson(SceneJson(), "daily-test", name, index, errs);
        });
    }

    // A save holder (its default record: a new one) and the dialog prefab, as the menu holds them.
    virtual Json SceneJson() {
        Json objects = Json::array();
        if (withHolder_) objects.push_back({{"name", "Services"}, {"components", {{{"type", "DataHandler"}}}}});
        objects.push_back({{"prefab", kDailyPrefab}});
        return {{"scene", "Menu"}, {"objects", objects}};
    }

    // The menu loads and its components start.
    void StartMenu() {
        ASSERT_TRUE(engine_->LoadSceneNow("Menu")) << Lines();
        engine_->RunFrames(1);
    }

    static LocalDateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return {y, mo, d, h, mi, s}; }
    void SetClock(const LocalDateTime& t) { services_.clock->Set(t); }
    void AdvanceClock(std::int64_t seconds) { services_.clock->AdvanceSeconds(seconds); }

    // A record whose daily reward has run before: last collected at `last`, `collected` days
    // into the streak.
    static GameData Played(const LocalDateTime& last, int collected, int coins = 1000) {
        GameData g;
        g.isFirstTime = false;
        g.coins = coins;
        g.chapters = {{true, 1}, {false, 1}};
        g.continuesDaysPlaying = collected;
        g.oldDate = {last.year, last.month, last.day, last.hour, last.minute, last.second};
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

    DailyReward& reward() {
        GameObject* g = SceneLoader::FindLive("/DailyReward");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<DailyReward>();
    }
    bool DialogOpen() {
        GameObject* g = SceneLoader::FindLive("/DailyReward/Dialog");
        EXPECT_NE(g, nullptr);
        return g && g->activeInHierarchy();
    }
    // How many day buttons, from day 1, can be pressed; -1 when a later one can but an earlier can't.
    int EnabledDays() {
        int n = 0;
        bool gap = false;
        for (auto& b : reward().DaysButton) {
            if (b->interactable) {
                if (gap) return -1;
                ++n;
            } else {
                gap = true;
            }
        }
        return n;
    }
    void Click(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        ASSERT_NE(g, nullptr) << path;
        g->GetComponent<Button>()->Click();
    }
    std::string DayButton(int day) { return "/DailyReward/Dialog/Panel/Days/Day" + std::to_string(day); }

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
    int Errors() const {
        int n = 0;
        for (auto& l : log_->Lines()) n += l.level == LogLevel::Error;
        return n;
    }

    bool withHolder_ = true;
    GameHarness game_;
    TestServices& services_ = game_.services();
    const std::filesystem::path& root_ = game_.dataDir();
    const std::unique_ptr<Engine>& engine_ = game_.enginePtr();
    LogCapture* log_ = &game_.log();
};

}  // namespace sc::test
