// The settings file and the bindings: settings kept across starts, damaged files kept aside with
// the defaults in use, remapped keys driving the game's inputs (and the old key doing nothing),
// conflicts, pad controls by context, and the capture the settings screen uses.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "kits/shooter/FirstPersonController.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "game/services/LanguageManager.h"
#include "game/settings/GameSettings.h"

using namespace sc;

namespace {

// Gives each test its own data folder, services and engine. Settings, bindings and input are
// reached through static calls and outlive a test, so they are reset on the way in and again on
// the way out.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps tests of one program apart.
        root_ = std::filesystem::temp_directory_path() /
                ("sc-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        services_ = TestServices::Create(root_);
        ActiveServices::Install(services_.AsServices());
        engine_ = std::make_unique<Engine>();  // input and the language belong to a running engine
        std::vector<std::string> errors;
        // The message is only built when the load fails, so errors may be empty on success.
        ASSERT_TRUE(SettingsService::LoadBindingTable(errors)) << errors.front();
        SettingsService::ResetForTests();
        Bindings::SetPadContext(PadContext::Riding);
        Input::ReleaseAll();
    }
    void TearDown() override {
        // The settings and input are reset while the engine they act on still exists; the services
        // are taken away only after the engine is gone, and the folder goes after both.
        SettingsService::ResetForTests();
        Input::ReleaseAll();
        engine_.reset();
        ActiveServices::Clear();
        std::filesystem::remove_all(root_);
        Log::SetConsole(true);
    }
    // A new start of the game: what is in memory is forgotten, the file read again.
    SettingsService::LoadOutcome Restart() {
        // Only the state in memory is dropped. The engine, the services and the data folder stay,
        // so a chosen setting can come back only if it was stored.
        SettingsService::ResetForTests();
        return SettingsService::Load();
    }
    static std::string Read(const std::filesystem::path& p) {
        // Binary mode keeps the bytes as they are, so the text can be compared exactly with what
        // was written.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path root_;
    // TearDown resets this by hand: members are destroyed in reverse order, so left alone the
    // engine would outlive services_.
    std::unique_ptr<Engine> engine_;
    TestServices services_;
};

TEST_F(Settings, EverySettingAndRemappedBindingIsKeptAcrossStarts) {
    EXPECT_EQ(Restart(), SettingsService::LoadOutcome::NoFile);
    EXPECT_EQ(SettingsService::Current(), GameSettings{});
    // When adding a setting, pick a value other than its default: one equal to the default would
    // compare equal below even if it never reached the file.
    SettingsService::Change([](GameSettings& s) {
        s.musicVolume = 0.3f;
        s.effectsVolume = 0.6f;
        s.steeringSensitivity = 1.5f;
        s.mouseSensitivity = 2.0f;
        s.invertMouse = true;
        s.cameraView = 2;
        s.language = GameSettings::LanguageChoice::Chinese;
        s.graphics = GameSettings::Graphics::Low;
        s.fullscreen = true;
        s.frameTimeOverlay = true;
    });
    Bindings::SetKey("camera", "v");
    Bindings::SetPad("fire", PadContext::OnFoot, "rb");
    // SetKey and SetPad change the bindings in memory; this call tells the settings service about
    // them, so that they are there after the restart.
    SettingsService::BindingsChanged();
    const GameSettings chosen = SettingsService::Current();
    EXPECT_EQ(AudioListener::musicVolume(), 0.3f) << "applied at once";
    EXPECT_EQ(FirstPersonController::MouseSensitivityScale.get(), 2.0f) << "mouse look, at once";
    EXPECT_TRUE(FirstPersonController::InvertMouseSetting.get());

    EXPECT_EQ(Restart(), SettingsService::LoadOutcome::Loaded);
    EXPECT_EQ(SettingsService::Current(), chosen);
    EXPECT_EQ(Bindings::Find("camera")->keys, std::vector<std::string>{"v"});
    EXPECT_EQ(Bindings::Find("fire")->padFoot, "rb");
    // An action nobody remapped has to come back with its default keys, not with an empty list.
    EXPECT_EQ(Bindings::Find("lights")->keys, Bindings::Default("lights")->keys);
    EXPECT_EQ(AudioListener::musicVolume(), 0.3f);
    EXPECT_EQ(AudioListener::effectsVolume(), 0.6f);
    EXPECT_TRUE(std::filesystem::exists(root_ / "settings.json")) << "a file of its own in the data folder";
    // The preference wipe leaves them alone.
    services_.prefs->DeleteAll();
    EXPECT_EQ(Restart(), SettingsService::LoadOutcome::Loaded);
    EXPECT_EQ(SettingsService::Current(), chosen);
}

TEST_F(Settings, ADamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    // Each text breaks one rule, and one bad entry is enough to reject the whole file. A volume of
    // 1.5, for example, is refused rather than cut down to the top of the range.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"sirencity-settings\": 1, \"musicVol"},
        {"no format", "{\"musicVolume\": 0.5}"},
        {"newer format", "{\"sirencity-settings\": 2}"},
        {"unknown entry", "{\"sirencity-settings\": 1, \"bloom\": true}"},
        {"out of range", "{\"sirencity-settings\": 1, \"musicVolume\": 1.5}"},
        {"wrong type", "{\"sirencity-settings\": 1, \"invertMouse\": \"yes\"}"},
        {"unknown word", "{\"sirencity-settings\": 1, \"graphics\": \"ultra\"}"},
        {"unknown action", "{\"sirencity-settings\": 1, \"bindings\": {\"fly\": {\"keys\": [], \"pad\": \"\", \"padFoot\": \"\"}}}"},
        {"unknown pad control",
         "{\"sirencity-settings\": 1, \"bindings\": {\"fire\": {\"keys\": [\"f\"], \"pad\": \"z9\", \"padFoot\": \"\"}}}"},
    };
    const auto file = root_ / "settings.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, or the copy kept by the case before would take the
        // name settings.json.damaged and this one would be kept under another name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // Restart reads it.
        std::ofstream(file) << c.text;
        // A new capture for each case, so a message logged for an earlier one cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(Restart(), SettingsService::LoadOutcome::Damaged);
        EXPECT_EQ(SettingsService::Current(), GameSettings{});
        EXPECT_TRUE(Bindings::Conflicts("camera").empty());
        EXPECT_EQ(Bindings::Find("camera")->keys, Bindings::Default("camera")->keys);
        EXPECT_EQ(SettingsService::DamagedCopy(), root_ / "settings.json.damaged");
        EXPECT_EQ(Read(root_ / "settings.json.damaged"), c.text) << "the old file is kept as it was";
        EXPECT_TRUE(log.Contains("settings file " + file.string() + " is damaged"));
        EXPECT_TRUE(log.Contains("kept it as " + (root_ / "settings.json.damaged").string()));
    }
    // The next change writes a good file; a second damaged one does not overwrite the first copy.
    SettingsService::Change([](GameSettings& s) { s.musicVolume = 0.5f; });
    EXPECT_EQ(Restart(), SettingsService::LoadOutcome::Loaded);
    // The copy from the last case in the loop is still in the folder, so this one gets the next
    // free name, ending in -2.
    std::ofstream(file) << "garbage";
    EXPECT_EQ(Restart(), SettingsService::LoadOutcome::Damaged);
    EXPECT_EQ(SettingsService::DamagedCopy(), root_ / "settings.json.damaged-2");
}

TEST_F(Settings, ARemappedKeyDrivesTheGamesInputAndTheDefaultKeyIsGone) {
    // Game code keeps asking for its own fixed key, here c. The bindings turn the player's v into
    // that c, so remapping needs no change in the code that reads the input.
    Bindings::SetKey("camera", "v");
    Bindings::KeyDown("v");
    EXPECT_TRUE(Input::GetKey("c"));
    Bindings::KeyUp("v");
    EXPECT_FALSE(Input::GetKey("c"));
    Bindings::KeyDown("c");
    EXPECT_FALSE(Input::GetKey("c")) << "the old key no longer switches the camera";
    Bindings::KeyUp("c");

    // Axes and the hand brake from the table's keys; keys no action names pass through.
    Bindings::KeyDown("w");
    Bindings::KeyDown("a");
    Bindings::KeyDown("space");
    Bindings::KeyDown("3");
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKey("3"));
    // a is still held at -1 and d adds 1, which gives 0.
    Bindings::KeyDown("d");  // both ways at once cancel out
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Lets go of w, a, space, 3 and d in one call, with no KeyUp for any of them.
    Bindings::ReleaseAll();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetKey("3"));

    // The steering sensitivity scales left and right.
    SettingsService::Change([](GameSettings& s) { s.steeringSensitivity = 0.5f; });
    // A held key is a full push of 1, and 1 times the sensitivity of 0.5 gives 0.5.
    Bindings::KeyDown("right");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    Bindings::KeyUp("right");
}

TEST_F(Settings, ClashesAreFoundAndTheDefaultsPutBack) {
    // The default table has to be free of clashes, or the checks below could not tell a new clash
    // from an old one.
    for (const BindingAction& a : Bindings::Actions()) EXPECT_TRUE(Bindings::Conflicts(a.id).empty()) << a.id;
    Bindings::SetKey("lights", "c");
    // A clash is reported from both sides, each action naming the other but not itself.
    EXPECT_EQ(Bindings::Conflicts("camera"), std::vector<std::string>{"lights"});
    EXPECT_EQ(Bindings::Conflicts("lights"), std::vector<std::string>{"camera"});
    // Pad clashes count within one context. By default rt already serves both the throttle when
    // riding and fire on foot without a clash; a second on-foot action on rt makes one.
    Bindings::SetPad("nextgun", PadContext::OnFoot, "rt");
    EXPECT_EQ(Bindings::Conflicts("fire"), std::vector<std::string>{"nextgun"});
    Bindings::ResetToDefaults();
    EXPECT_TRUE(Bindings::Conflicts("camera").empty());
    EXPECT_TRUE(Bindings::Conflicts("fire").empty());
    // Only differences from the default table are saved, so nothing is left to save after a reset.
    EXPECT_TRUE(Bindings::SaveOverrides().empty());
}

TEST_F(Settings, PadControlsFollowTheRidingAndOnFootBindings) {
    // Each row fills in either key or axis and leaves the other null. For an axis the size comes
    // from the control and the sign from the action: lt at 1.0 brakes to -1.0, and lx- at 0.4
    // steers to -0.4. A stick can also hold a key, as rx- at 0.9 holds q.
    const struct {
        PadContext context;
        const char* control;
        float value;
        const char* key;       // game key held, or null
        const char* axis;      // or axis and its value
        float axisValue;
    } cases[] = {
        {PadContext::Riding, "rt", 0.8f, nullptr, "Vertical", 0.8f},
        {PadContext::Riding, "lt", 1.0f, nullptr, "Vertical", -1.0f},
        {PadContext::Riding, "lx-", 0.4f, nullptr, "Horizontal", -0.4f},
        {PadContext::Riding, "y", 1.0f, "c", nullptr, 0},
        {PadContext::Riding, "x", 1.0f, "e", nullptr, 0},
        {PadContext::Riding, "a", 1.0f, "left shift", nullptr, 0},
        {PadContext::OnFoot, "ly-", 1.0f, nullptr, "Vertical", 1.0f},
        {PadContext::OnFoot, "rt", 1.0f, "f", nullptr, 0},
        {PadContext::OnFoot, "rx-", 0.9f, "q", nullptr, 0},
        {PadContext::OnFoot, "x", 1.0f, "r", nullptr, 0},
        {PadContext::OnFoot, "y", 1.0f, "x", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The context is set first, because the same control means different things in each: rt is
        // the throttle when riding and the f key on foot.
        Bindings::SetPadContext(c.context);
        Bindings::PadControl(c.control, c.value);
        if (c.key) {
            EXPECT_TRUE(Input::GetKey(c.key));
        }
        if (c.axis) {
            EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.axisValue);
        }
        // A value of 0 is the release. It also keeps a held control from leaking into the next
        // row.
        Bindings::PadControl(c.control, 0);
        if (c.key) {
            EXPECT_FALSE(Input::GetKey(c.key));
        }
        if (c.axis) {
            EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f);
        }
    }
    // A trigger held while getting off lets go of the throttle.
    Bindings::SetPadContext(PadContext::Riding);
    Bindings::PadControl("rt", 1);
    // The trigger is not moved again after this, so the switch itself has to end the old action
    // and start the one rt has on foot.
    Bindings::SetPadContext(PadContext::OnFoot);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetKey("f"));
    Bindings::ReleasePad();
    EXPECT_FALSE(Input::GetKey("f"));

    // A click action presses its on-screen button once per press.
    std::vector<std::string> clicked;
    // The handler holds a reference to the local list, so it is taken out again before the test
    // ends.
    Bindings::SetClickHandler([&](const std::string& p) { clicked.push_back(p); });
    Bindings::SetPadContext(PadContext::Riding);
    Bindings::PadControl("rb", 1);
    // A second report of a control that is already down is not a new press, so one click is
    // expected from the two.
    Bindings::PadControl("rb", 1);
    Bindings::PadControl("rb", 0);
    Bindings::SetClickHandler({});
    EXPECT_EQ(clicked, std::vector<std::string>{"/HUD/Controls/Riding/BikeExit"});
}

TEST_F(Settings, TheSettingsScreensCaptureTakesTheNextKeyOrControlAndEscKeepsTheOld) {
    // A capture waits for one input of the named device, binds it to the action and is then over.
    Bindings::BeginCapture({"fire", Bindings::Capture::Device::Key});
    Bindings::KeyDown("k");
    EXPECT_FALSE(Bindings::Capturing());
    EXPECT_FALSE(Input::GetKey("k")) << "the key went to the capture, not the game";
    EXPECT_EQ(Bindings::Find("fire")->keys, std::vector<std::string>{"k"});
    Bindings::KeyUp("k");

    Bindings::BeginCapture({"fire", Bindings::Capture::Device::Key});
    // Escape ends the capture without being bound itself, so fire keeps the k it got above.
    Bindings::KeyDown("escape");
    EXPECT_FALSE(Bindings::Capturing());
    EXPECT_EQ(Bindings::Find("fire")->keys, std::vector<std::string>{"k"});
    Bindings::KeyUp("escape");

    Bindings::BeginCapture({"boost", Bindings::Capture::Device::Pad});
    Bindings::PadControl("lb", 1);
    EXPECT_FALSE(Bindings::Capturing());
    EXPECT_EQ(Bindings::Find("boost")->pad, "lb");
    // The press was spent on the capture: lb is bound from now on, but this press must not also
    // hold the game key.
    EXPECT_FALSE(Input::GetKey("left shift"));
}

TEST_F(Settings, TheLanguageChoiceOverridesTheDeviceAndSystemFollowsIt) {
    // No language service runs in this test, so the flag it would set is set by hand.
    LanguageManager::isLoad = true;  // the service has started
    // Read before any choice is made, since this is the value the System choice has to return to.
    const Language device = LanguageManager::DeviceLanguage();
    SettingsService::Change([](GameSettings& s) { s.language = GameSettings::LanguageChoice::Chinese; });
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    SettingsService::Change([](GameSettings& s) { s.language = GameSettings::LanguageChoice::English; });
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);
    SettingsService::Change([](GameSettings& s) { s.language = GameSettings::LanguageChoice::System; });
    EXPECT_EQ(LanguageManager::mLanguage, device);
}

}  // namespace
