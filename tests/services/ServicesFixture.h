#pragma once
// A running engine with test services (recording host, fixed language, prefs in a temp folder)
// installed for game code, and every log line captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "game/services/LanguageManager.h"

namespace sc::test {

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        root_ = std::filesystem::temp_directory_path() /
                ("sc-services-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        services_ = TestServices::Create(root_);
        ActiveServices::Install(services_.AsServices());
        LanguageManager::ResetForNewRun();
        engine_ = std::make_unique<Engine>();
        Input::Attach(*engine_);
        AudioSystem::Attach(*engine_);
        log_ = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        Input::ReleaseAll();
        log_.reset();
        engine_.reset();
        ActiveServices::Clear();
        LanguageManager::ResetForNewRun();
        std::filesystem::remove_all(root_);
        Log::SetConsole(true);
    }

    // An object whose components are added and filled before it wakes: call Wake() after.
    GameObject* Sleeping(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    RecordingHost& host() { return *services_.host; }
    std::vector<HostNotice> Notices() const { return services_.host->Notices(); }
    void Frame() { engine_->Frame(1.0f / 60.0f); }

    std::filesystem::path root_;
    TestServices services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LogCapture> log_;
};

}  // namespace sc::test
