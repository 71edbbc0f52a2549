/*
 * Checks how scenes are loaded by name, by position and in the background, what survives a load,
 * what a failed load leaves in place, and how cloning and scene-wide look-ups behave. The fixture
 * hands the engine a scene source that builds scenes from JSON text, so no scene files are needed.
 * LoadScene and LoadSceneAsync ask for a load that completes in a later frame, while LoadSceneNow
 * has the scene in place when it returns; the number of frames a test runs follows from that.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/SceneLoader.h"

using namespace sc;
using namespace sc::test;

namespace {
// Scenes built from JSON in memory, named in a small build list.
struct Scenes : ::testing::Test {
    Scenes() {
        RegisterTestTypes();
        Log::SetConsole(false);
        Journal().clear();
        Service::instance.Reset();
        // Positions count from 0, so MainMenu is 1 and the 7 used below lies outside the list.
        engine.SetBuildList({"Loading", "MainMenu", "Level"});
        // The document is looked up when a load asks for it, so a test can swap a scene after the
        // fixture is built, as the broken-scene test does. A name missing from docs makes at()
        // throw.
        engine.SetSceneSource([this](const std::string& name, int index, std::vector<std::string>& errors) {
            return SceneLoader::LoadJson(docs.at(name), name, name, index, errors);
        });
        docs["Loading"] = Json::parse(R"({"objects":[
            {"name":"Services","components":[{"type":"Service","fields":{"value":1}}]},
            {"name":"Bar","components":[{"type":"Recorder","fields":{"label":"bar"}}]}]})");
        docs["MainMenu"] = Json::parse(R"({"objects":[{"name":"Menu","components":[{"type":"Recorder","fields":{"label":"menu"}}]}]})");
        // A copy under another name: loading Level brings a second Services object, which the
        // duplicate test needs.
        docs["Level"] = docs["Loading"];
    }
    ~Scenes() override {
        // Runs before the engine member is destroyed, and keeps the static handle from carrying
        // over into the next test.
        Service::instance.Reset();
        Log::SetConsole(true);
    }
    Engine engine;
    std::map<std::string, Json> docs;
};
}  // namespace

TEST_F(Scenes, LoadByNameOrPositionCompletesAtTheEndOfTheFrame) {
    int loaded = 0;
    engine.OnSceneLoaded([&](Scene& s) { ++loaded; EXPECT_EQ(s.name(), "MainMenu"); });
    ASSERT_TRUE(engine.LoadScene(1));
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    engine.RunFrames(1);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(engine.ActiveScene().buildIndex(), 1);
    EXPECT_EQ(loaded, 1);
    // An unknown name or position is refused by the call itself, with no frame needed to find out.
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_FALSE(engine.LoadScene(7));
}

TEST_F(Scenes, SurvivorsStayAndLaterDuplicatesDestroyThemselves) {
    ASSERT_TRUE(engine.LoadSceneNow("Loading"));
    Ref<Service> first = Service::instance;
    ASSERT_TRUE(first);
    // Differs from the 1 in the JSON, so the last check can tell the survivor from the newcomer.
    first->value = 42;
    engine.LoadScene("MainMenu");
    engine.RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_EQ(GameObject::Find("Bar"), nullptr);  // the loading scene's other objects are gone
    // Loading the scene again brings a second Services, which must give way.
    engine.LoadScene("Level");
    // The load completes at the end of the first frame, where the newcomer's Awake finds the
    // instance taken and calls Destroy. The second frame leaves room for that destruction to take
    // effect.
    engine.RunFrames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(FindObjectsOfType<Service>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Service>()->value, 42);
}

TEST_F(Scenes, BackgroundLoadShowsProgressThenActivates) {
    auto op = engine.LoadSceneAsync("MainMenu");
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    // With activation held back the load stops at 0.9 and is not done. The rest of the way is the
    // activation itself, which needs one frame once it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    op->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
}

TEST_F(Scenes, UnloadRunsDisableAndDestroyHooks) {
    engine.LoadSceneNow("MainMenu");
    engine.RunFrames(1);
    // Drops the first menu's Awake, OnEnable and Start, so the list shows the reload alone: the
    // old scene's hooks finish before the new scene's Awake.
    Journal().clear();
    engine.LoadScene("MainMenu");
    engine.RunFrames(2);  // the load ends the first frame; Start comes with the next
    EXPECT_EQ(Journal(), (std::vector<std::string>{"menu.OnDisable", "menu.OnDestroy", "menu.Awake", "menu.OnEnable",
                                                   "menu.Start"}));
}

TEST_F(Scenes, ABrokenSceneKeepsTheCurrentOne) {
    engine.LoadSceneNow("MainMenu");
    // Level is in the build list, so the request is accepted. The unregistered type shows only
    // when the scene is built, and the whole load is then dropped.
    docs["Level"] = Json::parse(R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
    LogCapture log;
    engine.LoadScene("Level");
    engine.RunFrames(1);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_TRUE(log.Contains("unknown component type \"Nope\""));
}

TEST_F(Scenes, InstantiateClonesWithInnerReferences) {
    GameObject* car = GameObject::Create("Car");
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetParent(car->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto* h = car->AddComponent<Holder>();
    h->target = wheel;
    h->where = outside->transform();
    h->count = 7;
    GameObject* clone = Instantiate(car, {5, 0, 0}, Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    auto* ch = clone->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->count, 7);
    // A reference to an object inside the cloned tree is turned to its counterpart in the clone,
    // while one to an object outside still points at the original.
    EXPECT_EQ(ch->target.Get(), clone->transform()->Find("Wheel")->gameObject());
    EXPECT_EQ(ch->where.Get(), outside->transform());
    EXPECT_FLOAT_EQ(clone->transform()->position().x, 5);
}

// The scene-wide look-ups keep their answer between frames: each kind of change to the objects
// must show in the next answer.
TEST_F(Scenes, FindObjectsOfTypeFollowsEveryChangeToTheObjects) {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    // The labels come back in look-up order and are compared as ordered lists, so a change of
    // order fails the test as well as a missing entry.
    auto labels = [](bool includeInactive) {
        std::vector<std::string> out;
        for (Recorder* r : FindObjectsOfType<Recorder>(includeInactive)) out.push_back(r->label);
        return out;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(labels(false), L{"menu"});

    GameObject* a = GameObject::Create("A");
    Recorder* first = a->AddComponent<Recorder>();
    first->label = "a1";
    EXPECT_EQ(labels(false), (L{"menu", "a1"}));
    a->AddComponent<Recorder>()->label = "a2";
    EXPECT_EQ(labels(false), (L{"menu", "a1", "a2"}));

    GameObject* child = GameObject::Create("Child");
    child->AddComponent<Recorder>()->label = "child";
    child->transform()->SetParent(a->transform());
    a->SetActive(false);  // the child goes inactive with its parent
    EXPECT_EQ(labels(false), L{"menu"});
    EXPECT_EQ(labels(true), (L{"menu", "a1", "a2", "child"}));
    a->SetActive(true);
    // With several matches the single look-up gives the first in the same order, here the menu's.
    EXPECT_EQ(FindObjectOfType<Recorder>(), GameObject::Find("Menu")->GetComponent<Recorder>());

    Destroy(first);
    engine.RunFrames(1);
    EXPECT_EQ(labels(false), (L{"menu", "a2", "child"}));
    Destroy(GameObject::Find("Menu"));
    engine.RunFrames(1);
    EXPECT_EQ(FindObjectOfType<Recorder>()->label, "a2");

    DontDestroyOnLoad(a);
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));  // a fresh menu; A and its child came along
    // The new menu object is younger than A yet is listed first: objects kept across a load come
    // after those of the loaded scene.
    EXPECT_EQ(labels(false), (L{"menu", "a2", "child"}));
    Destroy(a);
    engine.RunFrames(1);
    EXPECT_EQ(labels(true), L{"menu"});
}
