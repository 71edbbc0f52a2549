/*
 * Drives SceneLoader from three sides: JSON text through LoadJson, files on disk through CheckFile
 * and LoadFile, and a live object written by SaveObject and read back. A load gives either a scene
 * or a list of errors, and the refusal tests look for fragments of those errors, so their wording
 * and the paths in them are part of what is held fixed. The success test hands its scene to the
 * engine before looking anything up in it. The last test stands outside the fixture and loads the
 * shared project settings, which it puts back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"

using namespace sc;
using namespace sc::test;

namespace {
// The engine is a member, so it exists before the constructor body runs and goes after the
// destructor body. Types have to be registered before a scene names them, or the loader reports
// them as unknown. The content folder is where the prefab paths in the scenes start. The console
// is silenced because many of these loads fail on purpose.
struct Loader : ::testing::Test {
    Loader() {
        RegisterTestTypes();
        RegisterUiTypes();
        RegisterAudioTypes();
        ProjectSettings::SetContentDir(SC_TEST_DATA);
        Journal().clear();
        Log::SetConsole(false);
    }
    ~Loader() override { Log::SetConsole(true); }

    // Loads the text under the name scenes/t.scene.json, which the expected messages carry, and
    // checks at each call that a missing scene and a non-empty error list go together. The scene
    // itself is dropped on return.
    std::vector<std::string> Errors(const std::string& text) {
        std::vector<std::string> errors;
        auto scene = SceneLoader::LoadJson(Json::parse(text), "scenes/t.scene.json", "t", -1, errors);
        EXPECT_EQ(scene == nullptr, !errors.empty());
        return errors;
    }
    Engine engine;
};
}  // namespace

TEST_F(Loader, AGoodSceneWithPrefabOverridesReferencesAndButtons) {
    std::vector<std::string> errors;
    // The button refers to /Svc, which comes later in the list, so component references may point
    // forward. Overrides change components the prefab already has, by path from its root, while
    // the components list adds new ones. /Twin#1 is the second object of that name, as the number
    // counts from 0, and a plain /Twin is the first.
    auto scene = SceneLoader::LoadJson(Json::parse(R"({"scene":"t","objects":[
        {"name":"Levels","children":[{"name":"L1"}]},
        {"prefab":"prefabs/car.prefab.json","name":"Car1","parent":"/Levels/L1","position":[10,0,40],"rotation":[0,90,0],
         "overrides":{"./":{"Holder":{"count":15}},"./Gangsters/Boss":{"Recorder":{"label":"big boss"}}},
         "components":[{"type":"Recorder","fields":{"label":"placed"}}]},
        {"name":"UI","components":[{"type":"Button","fields":{"onClick":[
            {"target":{"ref":"/Svc","component":"Service"},"operation":"Add","arg":3},
            {"target":{"ref":"/Levels/L1/Car1"},"operation":"SetActive","arg":false}]}}]},
        {"name":"Svc","components":[{"type":"Service"}]},
        {"name":"Twin"},{"name":"Twin","components":[{"type":"Holder","fields":{"many":[{"ref":"/Twin#1"},{"ref":"/Twin"}]}}]}
    ]})"), "t.json", "t", 3, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The engine takes ownership here, and the FindLive lookups below need the scene to be active.
    engine.ReplaceActiveScene(std::move(scene));
    GameObject* car = SceneLoader::FindLive("/Levels/L1/Car1");
    ASSERT_NE(car, nullptr);
    // The scene gives the car no tag and no target, so both come from the prefab; the count of 15
    // is the override on its root.
    EXPECT_EQ(car->tag, "Player");
    EXPECT_NEAR(car->transform()->position().z, 40, 1e-4f);
    auto* h = car->GetComponent<Holder>();
    EXPECT_EQ(h->count, 15);
    EXPECT_EQ(h->target->name, "Gangsters");
    EXPECT_EQ(h->recorder->label, "big boss");
    ASSERT_NE(car->GetComponent<Recorder>(), nullptr);  // added by the instance, not the prefab
    EXPECT_EQ(car->GetComponent<Recorder>()->label, "placed");
    auto* twin = SceneLoader::FindLive("/Twin#1")->GetComponent<Holder>();
    EXPECT_EQ(twin->many[0].Get(), twin->gameObject());
    EXPECT_NE(twin->many[1].Get(), twin->gameObject());

    SceneLoader::FindLive("/UI")->GetComponent<Button>()->Click();
    EXPECT_EQ(FindObjectOfType<Service>()->value, 3);
    EXPECT_FALSE(car->activeSelf());
    Service::instance.Reset();
}

TEST_F(Loader, EachKindOfFaultNamesFilePathAndReason) {
    // A fault inside a prefab names the prefab file and where it was placed; a fault in what the
    // scene adds names the scene. The large numbers are chosen to catch silent conversion:
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits, 18446744073709551615 is 2^64 - 1 and
    // would be cut to -1, and 1e300 fits a double but not a float. The last case shows that a
    // parent, unlike a component reference, has to stand earlier in the list.
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "scenes/t.scene.json: objects[0].components[0].type: unknown component type \"Nope\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"cout":1}}]}]})",
         "scenes/t.scene.json: objects[0].components[0].fields.cout: unknown field of Holder"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"count":"7"}}]}]})",
         "objects[0].components[0].fields.count: expected an integer, got a string"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"offset":[1,2]}}]}]})",
         "fields.offset: expected [x, y, z], got an array"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"target":{"ref":"/Missing"}}}]}]})",
         "fields.target: reference to \"/Missing\" does not resolve"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"recorder":{"ref":"/A"}}}]}]})",
         "fields.recorder: \"/A\" has no component Recorder"},
        {R"({"objects":[{"prefab":"prefabs/none.prefab.json"}]})", "objects[0].prefab: bad prefab: "},
        {R"({"objects":[{"prefab":"prefabs/cut.prefab.json"}]})", "not valid JSON"},
        {R"({"objects":[{"prefab":"prefabs/broken.prefab.json"}]})",
         "prefabs/broken.prefab.json (placed at scenes/t.scene.json: objects[0]): root.components[0].fields.count: expected an integer"},
        {R"({"objects":[{"prefab":"prefabs/car.prefab.json","overrides":{"./Nobody":{"Holder":{}}}}]})",
         "no object \"./Nobody\" in prefab"},
        {R"({"objects":[{"prefab":"prefabs/car.prefab.json","components":{"type":"Recorder"}}]})",
         "objects[0].components: expected an array"},
        // What the scene adds to a prefab instance is the scene's own fault, at its own path.
        {R"({"objects":[{"prefab":"prefabs/car.prefab.json","components":[{"type":"Nope"}]}]})",
         "scenes/t.scene.json: objects[0].components[0].type: unknown component type \"Nope\""},
        {R"({"objects":[{"prefab":"prefabs/car.prefab.json","children":[{"name":"X","components":[{"type":"Holder","fields":{"count":"7"}}]}]}]})",
         "scenes/t.scene.json: objects[0].children[0].components[0].fields.count: expected an integer"},
        // Numbers out of their field's range are faults, never wrapped or cut.
        {R"({"objects":[{"name":"A","layer":4294967296}]})", "objects[0].layer: expected a layer number 0-31"},
        {R"({"objects":[{"name":"A","layer":-1}]})", "objects[0].layer: expected a layer number 0-31"},
        {R"({"objects":[{"name":"A","components":[{"type":"Image","fields":{"type":7}}]}]})",
         "fields.type: number out of range (0-1)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Image","fields":{"type":-1}}]}]})",
         "fields.type: number out of range (0-1)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"count":18446744073709551615}}]}]})",
         "fields.count: integer out of range"},
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"speed":1e300}}]}]})",
         "fields.speed: number out of range"},
        // An index past the int range names no sibling (it once wrapped round to the first).
        {R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"target":{"ref":"/A#4294967296"}}}]}]})",
         "fields.target: reference to \"/A#4294967296\" does not resolve"},
        {R"({"objects":[{"prefab":"prefabs/car.prefab.json","overrides":{"./Gangsters#4294967296":{"Holder":{}}}}]})",
         "no object \"./Gangsters#4294967296\" in prefab"},
        // A child whose name is not a string must not stop the search for an override's target.
        {R"({"objects":[{"prefab":"prefabs/odd_names.prefab.json","overrides":{"./B":{"Holder":{"count":2}}}}]})",
         "no object \"./B\" in prefab"},
        {R"({"objects":[{"name":"A","tag":"Gangstr"}]})", "objects[0].tag: unknown tag \"Gangstr\""},
        {R"({"objects":[{"name":"A","colour":1}]})", "objects[0].colour: unknown key of an object"},
        {R"({"objects":[{"name":"B","components":[{"type":"Button","fields":{"onClick":[{"target":{"ref":"/B","component":"Button"},"operation":"Explode"}]}}]}]})",
         "Button has no operation Explode"},
        {R"({"objects":[{"name":"S","components":[{"type":"Service"},{"type":"Button","fields":{"onClick":[{"target":{"ref":"/S","component":"Service"},"operation":"Add","arg":"x"}]}}]}]})",
         "Add takes an integer, given a string"},
        {R"({"objects":[{"name":"C","parent":"/Later"},{"name":"Later"}]})", "parent \"/Later\" not found"},
    };
    for (auto& c : cases) {
        auto errors = Errors(c.scene);
        ASSERT_FALSE(errors.empty()) << c.scene;
        bool found = false;
        // One scene may give several errors, so the wanted text may be in any of them.
        for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "wanted: " << c.expected << "\n got: " << errors.front();
    }
}

// Objects nested past the limit are one named fault, however deep the tree goes.
TEST_F(Loader, ObjectsNestedPastTheLimitAreANamedFault) {
    std::string text = R"({"objects":[)";
    // With the limit at 100 this makes 120 objects, each the only child of the one before. The
    // text goes to LoadJson without passing the file reader and its limit of 256 JSON levels, so
    // the object limit is the one that answers, once and not again for each deeper level.
    const size_t levels = SceneLoader::kMaxObjectDepth + 20;
    for (size_t i = 0; i < levels; ++i) text += R"({"name":"N","children":[)";
    for (size_t i = 0; i < levels; ++i) text += "]}";
    text += "]}";
    auto errors = Errors(text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("objects nested too deep: more than 100 levels"), std::string::npos) << errors[0];
}

// Files that are not scene files at all: each is one fault naming the file and the reason, and
// none of them crashes, hangs or floods memory.
TEST_F(Loader, FilesThatCannotBeScenesAreRefusedWithTheirReason) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and clearing first removes what an earlier
    // run with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("sc-loader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.prefab.json");
    // Writes the file and returns its full path. The temporary stream closes at the end of its
    // statement, so the contents are complete before anything reads them.
    auto put = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    // Neither deep text is ever closed, so the depth limit has to answer before the end is
    // reached. Each object adds two JSON levels, its brace and its children array; with the two
    // outer ones, the 128th object passes 256.
    std::string deep(100000, '[');
    std::string deepObjects = R"({"objects":[)";
    for (int i = 0; i < 10000; ++i) deepObjects += R"({"name":"N","children":[)";
    ::mkfifo((dir / "pipe.scene.json").c_str(), 0600);
    {
        std::ofstream big(dir / "big.scene.json");
    }
    // Grows the empty file without writing data. 64 MiB is 67108864 bytes, so this is one byte
    // over.
    fs::resize_file(dir / "big.scene.json", SceneLoader::kMaxFileBytes + 1);
    // The put calls run while this array is filled, so the files exist before the loop. The pipe
    // and /dev/zero have to be refused by their kind: opening a pipe that has no writer waits, and
    // /dev/zero never ends. 1e999 is past the largest double, about 1.8e308. In the second entry
    // the scene is well formed and the folder it names as a prefab is the fault.
    struct Case {
        std::string file;
        std::string expected;
    } cases[] = {
        {put("huge.scene.json", R"({"objects":[{"name":"A","position":[1e999,0,0]}]})"),
         "huge.scene.json: not valid JSON: number overflow parsing '1e999'"},
        {put("folder.scene.json", R"({"objects":[{"prefab":")" + (dir / "folder.prefab.json").string() + R"("}]})"),
         "folder.prefab.json: is a folder, not a file"},
        {(dir / "folder.prefab.json").string(), "folder.prefab.json: is a folder, not a file"},
        {put("deep.scene.json", deep), "deep.scene.json: nested too deep: more than 256 levels"},
        {put("deep_objects.scene.json", deepObjects), "deep_objects.scene.json: nested too deep"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {(dir / "pipe.scene.json").string(), "pipe.scene.json: is not a regular file"},
        {(dir / "big.scene.json").string(), "big.scene.json: holds 67108865 bytes, more than the 64 MiB"},
        {(dir / "missing.scene.json").string(), "missing.scene.json: cannot open"},
    };
    for (auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(SceneLoader::CheckFile(c.file, errors)) << c.file;
        ASSERT_FALSE(errors.empty()) << c.file;
        bool found = false;
        for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "wanted: " << c.expected << "\n got: " << errors.front();
        // The game's own load goes through the same reader.
        errors.clear();
        EXPECT_EQ(SceneLoader::LoadFile(c.file, "t", -1, errors), nullptr);
        EXPECT_FALSE(errors.empty());
    }
    fs::remove_all(dir);
}

TEST_F(Loader, AllFaultsAreReportedAndNothingIsHalfBuilt) {
    uint32_t before = Object::LiveObjectCount();
    size_t liveBefore = engine.LiveComponents().size();
    // Three faults in two objects: the unknown type, a number for flag and a text for speed.
    // Loading goes on past the first, so they come back together, and the valid Recorder beside
    // them must leave no object behind.
    auto errors = Errors(R"({"objects":[
        {"name":"A","components":[{"type":"Recorder"},{"type":"Nope"}]},
        {"name":"B","components":[{"type":"Holder","fields":{"flag":1,"speed":"fast"}}]}]})");
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Object::LiveObjectCount(), before);
    EXPECT_EQ(engine.LiveComponents().size(), liveBefore);
    EXPECT_EQ(Journal().size(), 0u);  // no hook of the half-made scene ran
}

TEST_F(Loader, CheckFileReportsPrefabFaults) {
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneLoader::CheckFile(std::string(SC_TEST_DATA) + "/prefabs/broken.prefab.json", errors));
    ASSERT_FALSE(errors.empty());
    // Checked on its own, the prefab has no scene around it, so the path starts at root.
    EXPECT_NE(errors[0].find("root.components[0].fields.count"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_TRUE(SceneLoader::CheckFile(std::string(SC_TEST_DATA) + "/prefabs/car.prefab.json", errors))
        << (errors.empty() ? "" : errors[0]);
}

TEST_F(Loader, SavedObjectLoadsBackTheSame) {
    GameObject* go = GameObject::Create("Thing");
    auto* h = go->AddComponent<Holder>();
    h->count = 3;
    h->speed = 2.5f;
    // Outside ASCII, three bytes in UTF-8, so the round trip covers text encoding too.
    h->text = "追";
    h->tint = Color{1, 0, 0, 0.5f};
    h->offset = {1, 2, 3};
    Json saved = SceneLoader::SaveObject(go);
    std::vector<std::string> errors;
    // SaveObject gives one object, so it is wrapped in a scene to be read back. That scene is not
    // made active; the copy is reached through RootObjects while the original is still alive to
    // compare with.
    auto scene = SceneLoader::LoadJson(Json{{"objects", Json::array({saved})}}, "round", "round", -1, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* back = scene->RootObjects()[0]->GetComponent<Holder>();
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(back->text, "追");
    EXPECT_EQ(back->tint, h->tint);
    EXPECT_EQ(back->offset, h->offset);
}

TEST(ProjectSettingsTest, ReadsLayersTagsAndIgnoredCollisionsAndNamesBadPairs) {
    ProjectSettings::SetContentDir(std::string(SC_TEST_DATA) + "/project");
    // Load changes the shared settings in place, so a copy is kept and put back at the end,
    // together with the content folder, for the tests that follow.
    ProjectSettings saved = ProjectSettings::Get();
    std::vector<std::string> errors;
    // The pair at index 2 makes Load return false, yet the rest is kept: the layer names, the tags
    // and the two good pairs are checked after the failure.
    EXPECT_FALSE(ProjectSettings::Get().Load(errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ignoreCollisions[2]: expected two known layers"), std::string::npos) << errors[0];
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 13);
    EXPECT_TRUE(ProjectSettings::Get().HasTag("street"));
    EXPECT_EQ(ProjectSettings::Get().ignoredCollisions, (std::vector<std::pair<int, int>>{{11, 13}, {8, 13}}));
    ProjectSettings::Get() = saved;
    ProjectSettings::SetContentDir(SC_TEST_DATA);
}
