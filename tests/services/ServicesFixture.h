#pragma once
// A run of the game (the shared harness: test services, every log line captured) for the service
// components' tests, with the names those tests use.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "game/services/LanguageManager.h"
#include "tests/support/GameHarness.h"

namespace sc::test {

class ServicesFixture : public ::testing::Test {
protected:
    // An object whose components are added and filled before it wakes: call Wake() after.
    GameObject* Sleeping(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    RecordingHost& host() { return game_.host(); }
    std::vector<HostNotice> Notices() const { return services_.host->Notices(); }
    void Frame() { game_.Frame(); }

    GameHarness game_;
    TestServices& services_ = game_.services();
    const std::filesystem::path& root_ = game_.dataDir();
    const std::unique_ptr<Engine>& engine_ = game_.enginePtr();
    LogCapture* log_ = &game_.log();
};

}  // namespace sc::test
