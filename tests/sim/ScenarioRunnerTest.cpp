// Whole runs against a fixture content folder with a component that shows what
// the runner did to the scene, the services and the host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "app/ScenarioRunner.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameBoot.h"
#include "tests/sim/SimTestComponents.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Owns a new folder under the system's temporary directory and removes it, with all it holds, when
// the object goes out of scope. Path() is empty if the folder could not be made.
class TempDir {
public:
    TempDir() {
        std::string p = (fs::temp_directory_path() / "sc-sim-test-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, so it needs the string's own
        // writable buffer, and p holds the real path afterwards.
        if (::mkdtemp(p.data())) path_ = p;
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Runs script text against the fixture content folder and hands back the printed output and the
// totals. The tests check both: the totals show how many lines passed or failed, the text shows
// which line and why.
class ScenarioRunnerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Scene files name their components by type, so the types must be registered before the
        // first load. EngineScenarioTest inherits this function and runs it again for its own
        // suite, so registering a type twice in one process has to work.
        GameBoot::RegisterAllTypes();
        auto& r = TypeRegistry::Instance();
        r.Register<test::SimEcho>("SimEcho");
        r.Register<test::SimKeeper>("SimKeeper");
        r.Register<test::SimTimers>("SimTimers");
        r.Register<test::SimMarker>("SimMarker");
        r.Register<test::SimHooks>("SimHooks");
    }
    void SetUp() override { ProjectSettings::SetContentDir(SC_SIM_CONTENT); }
    // The content folder is a program-wide setting, so it is put back for tests that come after.
    void TearDown() override { ProjectSettings::SetContentDir(""); }

    // The text is run under the name t.scenario, so messages start with t.scenario and the line
    // number, counted from 1. Adding or removing a script line shifts the numbers the tests
    // expect. Each call uses a new runner; result may be null when only the output matters.
    std::string Run(const std::string& text, ScenarioResult* result = nullptr, ScenarioOptions options = {}) {
        std::ostringstream out;
        ScenarioRunner runner(options, out);
        ScenarioResult r = runner.RunText(text, "t.scenario");
        if (result) *result = r;
        return out.str();
    }
};

bool Has(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

TEST_F(ScenarioRunnerTest, ServicesAreTheScriptsToSet) {
    ScenarioResult r;
    // The clock steps over the end of the year: 23:59:50 on 31 December plus 15 s is 00:00:05 on 1
    // January 2027. The script then reads the values twice, through a component in the scene and
    // through the app itself.
    std::string out =
        Run("load SimFixture\n"
            "language zh\n"
            "platform Android\n"
            "clock 2026-12-31 23:59:50\n"
            "clock advance 15s\n"
            "prefs K 7\n"
            "call /Echo SimEcho.Refresh\n"
            "expect /Echo SimEcho.language == \"Chinese\"\n"
            "expect /Echo SimEcho.platform == \"Android\"\n"
            "expect /Echo SimEcho.clock == \"2027-01-01 00:00:05\"\n"
            "expect /Echo SimEcho.prefsValue == 7\n"
            "call /Echo SimEcho.Open https://example.com/privacy\n"
            "expect opened https://example.com/privacy\n"
            "call /Echo SimEcho.Remind 1234\n"
            "expect notification 1234\n"
            "expect nonotification 99\n"
            "expect opened https://example.com/terms\n"
            "expect app platform == \"Android\"\n"
            "expect app language == \"Chinese\"\n"
            "expect app clock == \"2027-01-01 00:00:05\"\n"
            "expect app productName == \"Siren City\"\n"
            "expect app quitRequested == false\n"
            "expect app targetFrameRate < 0\n",
            &r);
    EXPECT_EQ(r.passed, 13) << out;
    EXPECT_EQ(r.failed, 1) << out;
    EXPECT_TRUE(Has(out,
                    "t.scenario:17: expected the address \"https://example.com/terms\" opened, got "
                    "\"https://example.com/privacy\""))
        << out;
    EXPECT_TRUE(out.ends_with("13 passed, 1 failed\n")) << out;
}

TEST_F(ScenarioRunnerTest, SessionRecordsAreScriptedThroughTheAtPath) {
    ScenarioResult r;
    // No scene is loaded here, as records behind @ belong to the program and not to an object in a
    // scene.
    std::string out = Run(
        "set @ GameManager.CurrentLevel 4\n"
        "set @ GameManager.isSimpleMode true\n"
        "expect @ GameManager.CurrentLevel == 4\n"
        "expect @ GameManager.isSimpleMode == true\n"
        "set @ GameManager.CurrentLevel \"four\"\n"
        "expect @ GameManager.CurrentLevel == 4\n"
        "get @ Nobody.value\n",
        &r);
    // The refused "four" leaves the 4 in place, so the third expectation passes. The refused set
    // and the unknown record count as failures just as a wrong expectation does.
    EXPECT_EQ(r.passed, 3) << out;
    EXPECT_EQ(r.failed, 2) << out;
    EXPECT_TRUE(Has(out, "t.scenario:5: error: @: GameManager.CurrentLevel: expected an integer, got a string")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:7: error: no program-wide record Nobody")) << out;
}

TEST_F(ScenarioRunnerTest, HostAnswersArriveBetweenFrames) {
    ScenarioResult r;
    std::string out =
        Run("load SimFixture\n"
            "host answer ShowVideo callMsg done\n"
            "call /Echo SimEcho.Ask GetCoins\n"
            "expect /Echo SimEcho.lastAnswer == \"\"\n"
            "frames 1\n"
            "expect /Echo SimEcho.lastAnswer == \"callMsg:done\"\n"
            "expect host ShowVideo GetCoins\n"
            "expect host count ShowVideo 1\n"
            "host send callChannel {\"channel\": 2}\n"
            "expect /Echo SimEcho.lastAnswer == \"callChannel:{\\\"channel\\\": 2}\"\n"
            "host fail ShowVideo no such method\n"
            "call /Echo SimEcho.Ask Unlock\n"
            "expect host order ShowVideo ShowVideo\n"
            "expect host ShowVideo Nope\n"
            "host clear\n"
            "expect host count ShowVideo 0\n",
            &r);
    EXPECT_EQ(r.passed, 7) << out;
    EXPECT_EQ(r.failed, 2) << out;
    EXPECT_TRUE(Has(out, "t.scenario:12: error: exception: no such method")) << out;
    EXPECT_TRUE(Has(out,
                    "t.scenario:14: expected host notice ShowVideo(\"Nope\"), got ShowVideo(\"GetCoins\"), "
                    "ShowVideo(\"Unlock\")"))
        << out;
}

TEST_F(ScenarioRunnerTest, NestedFieldsAndReferencesLoadStrictly) {
    ScenarioResult r;
    // Each refused set is followed by a check that the old value is still there, or is answered by
    // an error naming the exact place. #1 picks the second of two objects with the same path;
    // without it the first is meant.
    std::string out =
        Run("load SimFixture\n"
            "expect /Echo SimEcho.Levels[0].Objective == 3\n"
            "set /Echo SimEcho.Levels[1].Objective 5\n"
            "expect /Echo SimEcho.Levels[1].Objective == 5\n"
            "expect /Echo SimEcho.Levels[1].Instruction == \"抓住红色汽车\"\n"
            "expect /Echo SimEcho.Levels[0].Target == {\"ref\": \"/Cars/Car\"}\n"
            "set /Echo SimEcho.Levels[1].Target {\"ref\": \"/Cars/Car#1\"}\n"
            "expect /Echo SimEcho.Levels[1].Target.ref == \"/Cars/Car#1\"\n"
            "set /Echo SimEcho.Levels[0].Objective \"three\"\n"  // 9
            "expect /Echo SimEcho.Levels[0].Objective == 3\n"
            "set /Echo SimEcho.Levels[0].Target {\"ref\": \"/Nowhere\"}\n"  // 11
            "expect /Echo SimEcho.Levels[0].Target.ref == \"/Cars/Car\"\n"
            "set /Echo SimEcho.Levels[5].Objective 1\n"  // 13
            "set /Echo SimEcho.Levels[0].Objectiv 1\n"   // 14
            "set /Echo SimEcho.count 2.5\n"              // 15
            "get /Echo SimEcho.Levels[1]\n"              // 16
            "expect inactive /Cars/Car#1\n"
            "expect /Cars/Car#1 GameObject.active == false\n"
            "set /Cars/Car#1 GameObject.active true\n"
            "expect active /Cars/Car#1\n"
            "set /Cars/Car Transform.position[2] 7\n"
            "expect /Cars/Car Transform.position == [0, 0, 7]\n"
            "set /Cars/Car Transform.childCount 3\n"                         // 23
            "set /Echo SimEcho.Levels [{\"Objective\": 1, \"Bogus\": 2}]\n"  // 24
            "expect /Echo SimEcho.Levels[1].Objective == 5\n",
            &r);
    EXPECT_EQ(r.failed, 7) << out;
    EXPECT_EQ(r.passed, 12) << out;
    EXPECT_TRUE(Has(out, "t.scenario:9: error: /Echo: SimEcho.Levels[0].Objective: expected an integer, got a string"))
        << out;
    EXPECT_TRUE(Has(out, "t.scenario:11: error: ")) << out;
    EXPECT_TRUE(Has(out, "reference to \"/Nowhere\" does not resolve")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:13: error: SimEcho.Levels[5] is out of range (the list has 2)")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:14: error: SimEcho.Levels[0] has no field \"Objectiv\"")) << out;
    // 2.5 is not rounded or cut to fit an integer field.
    EXPECT_TRUE(Has(out, "t.scenario:15: error: /Echo: SimEcho.count: expected an integer")) << out;
    EXPECT_TRUE(Has(out,
                    "t.scenario:16: /Echo SimEcho.Levels[1] = {\"Objective\":5,\"Instruction\":\"抓住红色汽车\","
                    "\"Target\":{\"ref\":\"/Cars/Car#1\"}}"))
        << out;
    EXPECT_TRUE(Has(out, "t.scenario:23: error: Transform.childCount is read-only")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:24: error: /Echo: SimEcho.Levels[0].Bogus: unknown field of record")) << out;
}

TEST_F(ScenarioRunnerTest, OperationsTakeTheArgumentTheyDeclare) {
    ScenarioResult r;
    // The count of 15 is 2 and 3 from the two calls plus 10 from the click on /Knob. The second
    // call leaves out the component name, and the operation is then looked for among the object's
    // components.
    std::string out =
        Run("load SimFixture\n"
            "call /Echo SimEcho.Add 2\n"
            "call /Echo Add 3\n"
            "click /Knob\n"
            "expect /Echo SimEcho.count == 15\n"
            "call /Echo SimEcho.Scale 0.5\n"
            "expect /Echo SimEcho.scale == 0.5\n"
            "call /Echo SimEcho.Toggle true\n"
            "expect /Echo SimEcho.toggled == true\n"
            "call /Echo SimEcho.Aim /Cars/Car\n"
            "expect /Echo SimEcho.target == \"Car\"\n"
            "call /Echo SimEcho.Add \"x\"\n"     // 12
            "call /Echo SimEcho.Add\n"           // 13
            "call /Echo SimEcho.Refresh 1\n"     // 14
            "call /Echo SimEcho.Jump\n"          // 15
            "call /Echo Jump\n"                  // 16
            "call /Echo SimEcho.Fail\n"          // 17
            "call /Echo SimEcho.Aim /Nowhere\n"  // 18
            "click /Echo\n"                      // 19
            "call /Echo Frob.Add 1\n",           // 20
            &r);
    EXPECT_EQ(r.passed, 4) << out;
    EXPECT_EQ(r.failed, 9) << out;
    EXPECT_TRUE(Has(out, "t.scenario:12: error: SimEcho.Add takes an integer, got x")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:13: error: SimEcho.Add needs an argument (an integer)")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:14: error: SimEcho.Refresh takes no argument")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:15: error: SimEcho has no operation \"Jump\" (operations: Refresh, Ask,")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:16: error: no component of /Echo has an operation \"Jump\"")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:17: error: exception: asked to fail")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:18: error: SimEcho.Aim no object /Nowhere to pass")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:19: error: /Echo has no Button (it has Transform, SimEcho)")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:20: error: unknown component type \"Frob\"")) << out;
}

TEST_F(ScenarioRunnerTest, InputReachesTheSceneFrameByFrame) {
    ScenarioResult r;
    // r is pressed once and held over two frames, which counts as one key down; it takes a release
    // and a new press to count again. The axis moves gradually: 10 frames at 60 a second are 1/6
    // s, times 3 is 0.5, and a further second carries it to its limit of 1.
    std::string out =
        Run("load SimFixture\n"
            "press r\n"
            "frames 1\n"
            "expect /Echo SimEcho.keyDowns == 1\n"
            "frames 1\n"
            "expect /Echo SimEcho.keyDowns == 1\n"
            "release r\n"
            "press r\n"
            "frames 1\n"
            "expect /Echo SimEcho.keyDowns == 2\n"
            "axis Horizontal 1\n"
            "frames 10\n"
            "expect /Echo SimEcho.horizontal == 0.5 ~0.001\n"  // keyboard axes move 3 per second
            "seconds 1\n"
            "expect /Echo SimEcho.horizontal == 1\n"
            "button Jump down\n"
            "frames 1\n"
            "expect /Echo SimEcho.jumping == true\n"
            "button Jump up\n"
            "frames 1\n"
            "expect /Echo SimEcho.jumping == false\n"
            "pointer /Knob down\n"
            "expect /Knob Button.pressed == true\n"
            "expect /Echo SimEcho.count == 0\n"
            "pointer /Knob up\n"
            "expect /Knob Button.pressed == false\n"
            "set /Knob Button.interactable false\n"
            "click /Knob\n"
            "expect /Echo SimEcho.count == 0\n",
            &r);
    EXPECT_EQ(r.failed, 0) << out;
    // The last check finds the count still 0, so a pointer down and up on /Knob changes only its
    // pressed state, and the click on the disabled button does nothing.
    EXPECT_EQ(r.passed, 11) << out;
    // A click that cannot happen now is a note and not a failure, so a script that depends on the
    // click must check its effect.
    EXPECT_TRUE(Has(out, "t.scenario:28: note: /Knob cannot be clicked now")) << out;
}

TEST_F(ScenarioRunnerTest, DumpsObjectsAsSceneJson) {
    // With only a path the whole object is dumped, children included; with a type after it, just
    // that component.
    std::string out = Run("load SimFixture\ndump /Cars\ndump /Echo SimEcho\ndump /Echo Button\n");
    EXPECT_TRUE(Has(out, "t.scenario:2: dump /Cars\n{\n  \"name\": \"Cars\",")) << out;
    EXPECT_TRUE(Has(out, "\"active\": false")) << out;  // the second car
    EXPECT_TRUE(Has(out, "t.scenario:3: dump /Echo SimEcho\n{\n  \"language\": \"\",")) << out;
    EXPECT_TRUE(Has(out, "\"Instruction\": \"Catch the red car\"")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:4: error: /Echo has no Button")) << out;
}

TEST_F(ScenarioRunnerTest, LoadsByNameAndPosition) {
    ScenarioResult r;
    // Loading Boot replaces the scene, so /Echo from the first load is missing afterwards.
    std::string out =
        Run("load 1\n"
            "expect exists /Echo\n"
            "load Boot\n"
            "expect exists /Splash\n"
            "expect missing /Echo\n"
            "expect /Splash Transform.position == [0, 0, 0]\n"
            "set /Splash/Logo Text.text \"x\"\n"
            "set /Logo Text.text \"x\"\n",
            &r);
    EXPECT_EQ(r.passed, 4) << out;
    EXPECT_EQ(r.failed, 2) << out;
    // A path that leads nowhere is answered with what does exist at the point where it broke off:
    // the children of /Splash here, the scene's root objects on the next line.
    EXPECT_TRUE(Has(out, "t.scenario:7: error: no object /Splash/Logo (/Splash has no children)")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:8: error: no object /Logo (scene \"Boot\" has Splash)")) << out;

    // A scene file beside the script.
    std::ostringstream o;
    ScenarioRunner runner({}, o);
    // The text comes from the string, and the second argument only says where the script is
    // supposed to lie. Its folder is where Boot.scene.json is looked for.
    r = runner.RunText("load Boot.scene.json\nexpect exists /Splash\n",
                       std::string(SC_SIM_CONTENT) + "/scenes/here.scenario");
    EXPECT_EQ(r.passed, 1) << o.str();
    EXPECT_EQ(r.failed, 0) << o.str();
}

TEST_F(ScenarioRunnerTest, AFailedLoadEndsTheScript) {
    struct Case {
        const char* load;
        const char* message;
    };
    // A position outside the list, a scene that is listed but does not load, an unknown name and a
    // missing file each have their own message.
    const Case cases[] = {
        {"load 7", "t.scenario:2: error: no scene at build position 7 (the build list has 3)"},
        {"load 2", "t.scenario:2: error: cannot load scene \"Broken\" (build position 2) (the reasons are above)"},
        {"load Nowhere", "t.scenario:2: error: cannot load scene \"Nowhere\" (the reasons are above)"},
        {"load nowhere.scene.json", "t.scenario:2: error: cannot load nowhere.scene.json"},
    };
    for (const auto& c : cases) {
        ScenarioResult r;
        std::string out = Run(std::string("load Boot\n") + c.load + "\nexpect exists /Splash\n", &r);
        EXPECT_TRUE(Has(out, c.message)) << out;
        EXPECT_TRUE(Has(out, "t.scenario:2: the scene did not load: the rest of the script is skipped")) << out;
        EXPECT_EQ(r.passed, 0) << out;
        // Only the load counts as failed; the skipped lines are in neither total.
        EXPECT_EQ(r.failed, 1) << out;
    }
    // The loader names the file, the JSON path and the reason.
    std::string out = Run("load Broken\n");
    EXPECT_TRUE(Has(out,
                    "scenes/Broken.scene.json: objects[0].components[0].type: unknown component type "
                    "\"NoSuchComponent\""))
        << out;
}

TEST_F(ScenarioRunnerTest, FramesRunAtTheFixedFrameLength) {
    ScenarioResult r;
    // One update per frame makes the sums exact: 1 frame, then 1 s at 60 gives 61, then 1 s at 30
    // gives 91. A time scale of 0 does not stop Update, so 10 more frames give 101. until stops at
    // the first frame that fits: 19 frames later, at 120, well within the 30 that 1 s allows.
    std::string out =
        Run("load SimFixture\n"
            "frames 1\n"
            "expect /Echo SimEcho.updates == 1\n"
            "seconds 1\n"
            "expect /Echo SimEcho.updates == 61\n"
            "framerate 30\n"
            "seconds 1\n"
            "expect /Echo SimEcho.updates == 91\n"
            "timescale 0\n"
            "frames 10\n"
            "expect /Echo SimEcho.updates == 101\n"
            "expect log SimEcho started\n"
            "log clear\n"
            "expect nolog SimEcho started\n"
            "timescale 1\n"
            "until /Echo SimEcho.updates >= 120 within 1\n"
            "expect /Echo SimEcho.updates == 120\n"
            "until /Echo SimEcho.updates < 0 within 0.1\n",  // 18
            &r);
    EXPECT_EQ(r.failed, 1) << out;
    // An until that is met counts as a passed expectation, one that runs out of time as a failed
    // one.
    EXPECT_EQ(r.passed, 8) << out;
    // 0.1 s at 30 frames a second is 3 frames, which takes the count from 120 to 123.
    EXPECT_TRUE(Has(out, "t.scenario:18: expected /Echo SimEcho.updates < 0 within 0.1 s, got 123 after 3 frames"))
        << out;
}

TEST_F(ScenarioRunnerTest, HookExceptionsReachTheOutputAndNoErrors) {
    ScenarioResult r;
    std::string out =
        Run("load SimFixture\n"
            "expect noerrors\n"
            "set /Echo SimEcho.throwInUpdate true\n"
            "frames 2\n"
            "expect noerrors\n",
            &r);
    EXPECT_EQ(r.passed, 1) << out;
    EXPECT_EQ(r.failed, 1) << out;
    EXPECT_TRUE(Has(out, "[error] Exception in Update of SimEcho on /Echo: echo broke")) << out;
    EXPECT_TRUE(Has(out, "t.scenario:5: expected no error in the log, got 2, the first: ")) << out;
}

TEST_F(ScenarioRunnerTest, RunsRepeatAndTheSeedDecides) {
    const std::string script = "load SimFixture\ncall /Echo SimEcho.Roll\nget /Echo SimEcho.roll\n";
    std::string a = Run(script), b = Run(script), seeded = Run("seed 7\n" + script);
    // Without a seed the runs still match, so the default is a fixed start and not the time of
    // day.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, seeded);
    ScenarioOptions o;
    o.seed = 7;
    // The line numbers differ by the seed line; the value does not.
    std::string viaOption = Run("\n" + script, nullptr, o);
    // The blank first line in viaOption stands where the seed command stood, so the line numbers
    // agree and the whole outputs can be compared.
    EXPECT_EQ(viaOption, seeded);
}

TEST_F(ScenarioRunnerTest, EachRunHasItsOwnDataFolderUnlessOneIsGiven) {
    ScenarioResult r;
    Run("prefs K 5\n", &r);
    // The first run stored K. This one is given no folder, so it must start without it.
    std::string out = Run("expect prefs K missing\n", &r);
    EXPECT_EQ(r.failed, 0) << out;

    TempDir dir;
    ScenarioOptions o;
    o.dataDir = dir.Path().string();
    // Both runs get the same options and so the same folder, which is how the second one finds the
    // 5.
    Run("prefs K 5\n", &r, o);
    out = Run("expect prefs K 5\n", &r, o);
    EXPECT_EQ(r.failed, 0) << out;
    // A folder given by the caller is left in place after the run; removing it is up to TempDir.
    EXPECT_TRUE(fs::exists(dir.Path()));
}

TEST_F(ScenarioRunnerTest, AScriptWithBadLinesRunsNothing) {
    ScenarioResult r;
    std::string out = Run("load SimFixture\nprefs K 5\nexplode\nexpect prefs K 5\n", &r);
    // The script is checked as a whole before its first line runs. The output is compared in full,
    // so it also shows that the lines before and after the bad one left no trace and that the
    // expectation was not counted.
    EXPECT_EQ(out, "t.scenario:3: unknown command \"explode\"\n0 passed, 1 failed\n");
}

TEST_F(ScenarioRunnerTest, SimRunsSeveralScriptsEachInAFreshProcess) {
    TempDir dir;
    // The component counts its instances in a process-wide counter, as session state does.
    fs::path script = dir.Path() / "first.scenario";
    // The script expects to see the first instance ever made. Run twice in one process, the second
    // run would find instance 2 and fail.
    std::ofstream(script) << "load SimFixture\nexpect /Echo SimEcho.instance == 1\n";
    // Earlier tests in this process may have made instances, so the count starts again from zero.
    test::SimEcho::created = 0;
    testing::internal::CaptureStdout();
    int status = RunSim({script.string(), script.string()}, std::nullopt);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "2 scripts, 2 passed, 0 failed")) << out;

    testing::internal::CaptureStdout();
    status = RunSim({script.string(), (dir.Path() / "missing.scenario").string()}, std::nullopt);
    out = testing::internal::GetCapturedStdout();
    // A script that cannot be opened counts as one failed script, and the other one still runs.
    // The exit status is 1 as soon as one script fails.
    EXPECT_EQ(status, 1) << out;
    EXPECT_TRUE(Has(out, "missing.scenario: cannot open the script")) << out;
    EXPECT_TRUE(Has(out, "2 scripts, 1 passed, 1 failed")) << out;
}

TEST_F(ScenarioRunnerTest, SimRefusesBadOptions) {
    testing::internal::CaptureStderr();
    // Status 2 means the command line was not understood: no script, a seed that is not a number,
    // an unknown option. It stays apart from the 1 for failed scripts.
    EXPECT_EQ(RunSim({}, std::nullopt), 2);
    EXPECT_EQ(RunSim({"--seed", "many", "a.scenario"}, std::nullopt), 2);
    EXPECT_EQ(RunSim({"--fast", "a.scenario"}, std::nullopt), 2);
    // Takes the messages off the error stream so they do not clutter the test output; their
    // wording is not checked.
    testing::internal::GetCapturedStderr();
}

// Engine behaviour over whole scenes, as scenario files (tests/sim/data/scenarios/).
class EngineScenarioTest : public ScenarioRunnerTest, public testing::WithParamInterface<const char*> {};

// Runs one scenario file per parameter through RunFile. The script's own output is shown only when
// a check fails.
TEST_P(EngineScenarioTest, Passes) {
    std::ostringstream out;
    ScenarioRunner runner({}, out);
    ScenarioResult r = runner.RunFile(std::string(SC_SIM_SCENARIOS) + "/" + GetParam());
    EXPECT_EQ(r.failed, 0) << out.str();
    // A file without a single expectation would also have no failures, so at least one has to
    // pass.
    EXPECT_GT(r.passed, 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scenes, EngineScenarioTest,
                         testing::Values("hooks.scenario", "timers.scenario", "lifetimes.scenario",
                                         "survivors.scenario"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // A test name may not contain a dot, so only the part before it is
                             // used: hooks.scenario becomes hooks. Two files with the same first
                             // part would clash.
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace sc
