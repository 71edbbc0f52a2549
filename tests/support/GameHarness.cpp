/*
 * Sets up a bootable game around a fresh temporary folder and takes it down again. The constructor
 * starts the log capture, installs the platform services and then boots, in that order, because
 * the boot uses the services and its messages should be captured. Restart swaps the engine but
 * keeps folder, services and log, which is how tests start the game again over the same files.
 */
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "engine/core/SceneLoader.h"
#include "engine/platform/ActiveServices.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"

namespace sc::test {
namespace {
std::filesystem::path FreshFolder() {
    // The counter keeps several harnesses within one process apart, for example sc-test-4321-0 and
    // sc-test-4321-1.
    static std::atomic<int> serial{0};
    std::string name = "sc-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn into nested
    // folders.
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(options), dir_(FreshFolder()) {
    if (options.captureLog) {
        Log::SetConsole(false);
        log_ = std::make_unique<LogCapture>();
    }
    if (options.desktop) {
        DesktopServiceOptions so;
        so.dataDir = dir_.string();
        so.language = options.language;
        ActiveServices::Install(Services::Desktop(so));
    } else {
        services_ = TestServices::Create(dir_);
        ActiveServices::Install(services_.AsServices());
    }
    Boot();
}

void GameHarness::Boot() {
    engine_ = std::make_unique<Engine>();
    std::vector<std::string> errors;
    if (!GameBoot::PrepareEngine(*engine_, errors)) {
        std::string why = "the game does not boot:";
        for (auto& e : errors) why += "\n  " + e;
        // Outside a test (a benchmark) there is nobody to tell but the caller.
        if (!::testing::UnitTest::GetInstance()->current_test_info()) throw std::runtime_error(why);
        ADD_FAILURE() << why;
    }
    if (options_.subsystems) GameBoot::AttachSubsystems(*engine_);
    GameBoot::RoutePlatformLog();
}

void GameHarness::Restart() {
    // Both are taken from the old engine before it is destroyed and set again after Boot, so
    // scenes a test has put in place survive the restart.
    std::vector<std::string> build = engine_->BuildList();
    SceneSource source = engine_->sceneSource();
    engine_.reset();
    Boot();
    engine_->SetBuildList(std::move(build));
    engine_->SetSceneSource(std::move(source));
}

GameHarness::~GameHarness() {
    // The engine goes first, while services and log still exist for whatever its shutdown does.
    engine_.reset();
    ActiveServices::Clear();
    if (log_) {
        log_.reset();
        Log::SetConsole(true);
    }
    // With an error code the removal does not throw, which in a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string GameHarness::LogText() const {
    std::string out;
    if (log_)
        for (auto& l : log_->Lines()) out += l.text + "\n";
    return out;
}

void GameHarness::StandIns(std::set<std::string> names) {
    auto files = levelfiles::Source();
    // The function outlives this call, so it holds its own copies. A listed name gives an empty
    // scene even if a real file exists; other names go on to the level files.
    engine_->SetSceneSource([names = std::move(names), files](const std::string& name, int index,
                                                               std::vector<std::string>& errors) {
        if (names.count(name)) return std::make_unique<Scene>(name, index);
        return files(name, index, errors);
    });
}

bool GameHarness::Load(const std::string& name) {
    if (engine_->LoadSceneNow(name)) return true;
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "scene \"" << name << "\" does not load:\n" << LogText();
    return false;
}

}  // namespace sc::test
