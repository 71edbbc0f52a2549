#pragma once
// The level-selection scene from content, behind the start-up services it finds at run time (the
// save holder, sound, language and the host receiver, from their prefabs), with the save file in the
// harness's data folder. The scenes around it are empty stand-ins, so the screen's loads can be watched.

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/UnlockPanel.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/services/ServicesFixture.h"

namespace sc::test {

// A record as the game writes it: the first chapter open, the second closed.
inline GameData Progress(int firstOpen, bool secondUnlocked = false, int secondOpen = 1) {
    GameData d;
    d.isFirstTime = false;
    d.isConsentAccept = true;
    d.coins = 4000;
    d.chapters = {{true, firstOpen}, {secondUnlocked, secondOpen}};
    d.Bikes = {{true}, {false}};
    d.Guns = {{true, 120}};
    d.oldDate = {2026, 12, 22, 9, 0, 0};
    d.character = {{true}};
    return d;
}

class LevelSelectScreen : public ServicesFixture {
protected:
    static constexpr const char* kModeSelect = "/Canvas/ModeSelect";
    static constexpr const char* kPanel = "/Canvas/UnlockPanel";
    static constexpr const char* kWatch = "/Canvas/UnlockPanel/Panel/Watch";

    void SetUp() override {
        engine_->SetBuildList({"Boot", "MainMenu", "LevelSelect", "BikeSelection"});
        engine_->SetSceneSource([this](const std::string& name, int index, std::vector<std::string>& errs) {
            if (name == "Boot") {
                Json boot = {{"scene", "Boot"},
                             {"objects",
                              {{{"prefab", "prefabs/services.prefab.json"}},
                               {{"prefab", "prefabs/client_ide_object.prefab.json"}}}}};
                return SceneLoader::LoadJson(boot, "level-select-test", name, index, errs);
            }
            if (name == "LevelSelect") return SceneLoader::LoadFile("scenes/LevelSelect.scene.json", name, index, errs);
            ++builds_[name];
            return std::make_unique<Scene>(name, index);
        });
    }
    // The saved game as another run left it, then the services and the screen.
    void Open(const GameData& saved) {
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        ASSERT_TRUE(SaveLoadManager::SaveDate(saved));
        ASSERT_TRUE(engine_->LoadSceneNow("Boot"));
        Frame();
        ASSERT_TRUE(engine_->LoadSceneNow("LevelSelect")) << Lines();
        Frame();
        host().ClearNotices();
    }

    LevelsHandler& Handler(int chapter) {
        GameObject* g = SceneLoader::FindLive("/Levels/Chapter" + std::to_string(chapter));
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<LevelsHandler>();
    }
    GameObject* Find(const std::string& path) {
        GameObject* g = SceneLoader::FindLive(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    bool Active(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    // A tap on the button as the player makes it; false when the button cannot be used.
    bool Click(const std::string& path) {
        GameObject* g = Find(path);
        Button* b = g ? g->GetComponent<Button>() : nullptr;
        if (!b || !b->IsUsable()) return false;
        b->Click();
        return true;
    }
    std::string LevelButton(int chapter, int level) {
        return "/Canvas/Chapter" + std::to_string(chapter) + "Levels/Grid/Level" + std::to_string(level);
    }
    // Which level buttons of the chapter can be pressed, level 1 first.
    std::vector<bool> Pressable(int chapter) {
        std::vector<bool> out;
        for (auto& b : Handler(chapter).LevelButtons) out.push_back(b && b->interactable);
        return out;
    }
    static std::vector<bool> FirstOpen(std::size_t buttons, std::size_t open) {
        std::vector<bool> v(buttons, false);
        for (std::size_t i = 0; i < open && i < buttons; ++i) v[i] = true;
        return v;
    }
    // The host answers the reward video it was asked for, between frames as it does in the game.
    void AnswerVideo(const std::string& method, const std::string& text) {
        host().PostCallback(method, text);
        host().DeliverCallbacks();
        Frame();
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
    std::vector<HostNotice> NoticesSince(std::size_t from) const {
        auto all = Notices();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    std::string Lines() const {
        std::string s;
        for (auto& l : log_->Lines()) s += std::string(Log::LevelName(l.level)) + ": " + l.text + "\n";
        return s;
    }
    int Errors() const {
        int n = 0;
        for (auto& l : log_->Lines()) n += l.level == LogLevel::Error;
        return n;
    }

    std::map<std::string, int> builds_;  // stand-in scenes built, by name
};

}  // namespace sc::test
