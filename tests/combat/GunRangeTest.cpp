// The officer's guns as the gameplay scene sets them up, fired on a target range: a wall on the
// enemy layer with plenty of hit points, moved down the range. Each gun must do what its name says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FxTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/ShooterTypes.h"
#include "tests/support/GameHarness.h"

namespace sc::test {
namespace {

constexpr float kWallHitPoints = 1e6f;

// The Gun fields of /Player/FPS Player/Eyes/GunN in the gameplay scene.
Json GameplayGun(int slot) {
    std::ifstream in(SceneLoader::ResolveContentPath("scenes/GamePlay.scene.json"));
    const Json doc = Json::parse(in);
    Json found;
    std::function<void(const Json&)> walk = [&](const Json& o) {
        if (o.value("name", "") == "Gun" + std::to_string(slot))
            for (const Json& c : o.value("components", Json::array()))
                if (c["type"] == "Gun") found = c["fields"];
        for (const Json& ch : o.value("children", Json::array())) walk(ch);
    };
    for (const Json& o : doc["objects"]) walk(o);
    return found;
}

class GunRange : public ::testing::Test {
protected:
    void Open(int slot) {
        std::vector<std::string> errors;
        Json gun = GameplayGun(slot);
        ASSERT_FALSE(gun.is_null()) << "no gun " << slot << " in the gameplay scene";
        gun.erase("weaponMesh");
        gun.erase("muzzleFlash");
        gun["haveWeapon"] = true;
        gun["bulletsPerClip"] = 1000;  // no reloads on the range
        gun["bulletsLeft"] = 1000;
        Json doc = {{"scene", "Range"},
                    {"objects",
                     Json::array({
                         {{"name", "Shooter"},
                          {"components",
                           Json::array({{{"type", "GunRack"},
                                         {"fields",
                                          {{"weaponOrder", Json::array({{{"ref", "/Shooter/Eyes/Gun"}, {"component", "Gun"}}})},
                                           {"eyes", {{"ref", "/Shooter/Eyes"}}}}}}})},
                          {"children",
                           Json::array({{{"name", "Eyes"},
                                         {"position", {0, 1.6, 0}},
                                         {"components", Json::array({{{"type", "Camera"}, {"fields", {{"fieldOfView", 65}}}}})},
                                         {"children", Json::array({{{"name", "Gun"},
                                                                    {"components", Json::array({{{"type", "AudioSource"}},
                                                                                                {{"type", "Gun"}, {"fields", gun}}})}}})}}})}},
                         {{"name", "Wall"},
                          {"layer", 13},
                          {"position", {0, 1.6, 10}},
                          {"components",
                           Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                        {{"type", "BoxCollider"}, {"fields", {{"size", {40, 40, 0.2}}}}},
                                        {{"type", "FighterHealth"}, {"fields", {{"hitPoints", kWallHitPoints}}}}})}},
                     })}};
        auto scene = SceneLoader::LoadJson(doc, "range", "Range", -1, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(scene);
        engine.ReplaceActiveScene(std::move(scene));
        rack = GameObject::Find("/Shooter")->GetComponent<GunRack>();
        wall = GameObject::Find("/Wall");
        health = wall->GetComponent<FighterHealth>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    Gun& gun() { return *rack->Current(); }
    void WallAt(float distance) {
        wall->transform()->SetPosition({0, 1.6f, distance});
        Frames(3);
    }
    // One pull of the trigger, held for a frame and let go until the gun may fire again.
    float Pull() {
        const float before = health->hitPoints;
        rack->Fire(1);
        Frames(1);
        rack->Fire(0);
        Frames(static_cast<int>(std::ceil(gun().fireRate / 0.02f)) + 1);
        return before - health->hitPoints;
    }

    test::GameHarness game;
    Engine& engine = game.engine();
    GunRack* rack = nullptr;
    GameObject* wall = nullptr;
    FighterHealth* health = nullptr;
};

struct GunCase {
    const char* name;
    int slot;          // in the rack of the gameplay scene (0 the service pistol)
    bool automatic;    // keeps firing while held
    float minRate;     // shots a second, held (automatic) or pulled as fast as it allows
    int minPellets;    // hits of one shot on a wide wall
    float minSpread;   // degrees off the aim, at least …
    float maxSpread;   // … and at most
    float minRange, maxRange;
    float minDamage;   // per shot, all pellets on the wall
    bool zoom;
};

// The gun screen's guns 1 … 5, in the order of the weapon-name table (M1911, Shotgun, MP5, AK47, M4).
const GunCase kGuns[] = {
    {"pistol", 1, false, 2.0f, 1, 0.0f, 1.5f, 50, 100, 30, false},
    {"shotgun", 2, false, 0.8f, 6, 4.0f, 10.0f, 15, 30, 100, false},
    {"smg", 3, true, 10.0f, 1, 3.0f, 6.0f, 30, 70, 10, false},
    {"assault_rifle", 4, true, 6.0f, 1, 0.5f, 2.5f, 70, 120, 25, false},
    {"marksman_rifle", 5, false, 0.8f, 1, 0.0f, 0.1f, 200, 400, 100, true},
};

class EachGun : public GunRange, public ::testing::WithParamInterface<GunCase> {};

TEST_P(EachGun, DoesWhatItsNameSays) {
    const GunCase& c = GetParam();
    Open(c.slot);
    Gun& g = gun();
    EXPECT_EQ(g.automatic, c.automatic);

    // rate: the trigger held for two seconds
    WallAt(10);
    const int before = rack->shots;
    rack->Fire(1);
    Frames(100);
    rack->Fire(0);
    const int held = rack->shots - before;
    if (c.automatic) {
        EXPECT_GE(held / 2.0f, c.minRate) << "an automatic keeps firing while held";
    } else {
        EXPECT_EQ(held, 1) << "one shot a pull";
        Frames(50);
        int pulls = 0;
        for (float t = 0; t < 2.0f; t += 0.02f * (std::ceil(g.fireRate / 0.02f) + 2)) {
            Pull();
            ++pulls;
        }
        EXPECT_GE(pulls / 2.0f, c.minRate);
    }

    // damage and pellets of one shot on the wall at 10 m
    Frames(50);
    const float damage = Pull();
    EXPECT_GE(damage, c.minDamage);
    EXPECT_GE(damage / static_cast<float>(g.damage), static_cast<float>(c.minPellets) - 0.01f);

    // spread: where the shots land on the wall at 20 m, seen from the eyes
    WallAt(20);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        Pull();
        const Vector3 d = rack->lastHitPoint - rack->Eyes()->position();
        widest = std::max(widest, Vector3::Angle(d, Vector3::forward()));
    }
    EXPECT_GE(widest, c.minSpread);
    EXPECT_LE(widest, c.maxSpread);

    // range: a wall just inside it is hit, one just beyond is not
    WallAt(g.range * 0.9f);
    EXPECT_GT(Pull(), 0.0f) << "at " << g.range * 0.9f << " m";
    WallAt(g.range * 1.1f);
    EXPECT_EQ(Pull(), 0.0f) << "at " << g.range * 1.1f << " m";
    EXPECT_GE(g.range, c.minRange);
    EXPECT_LE(g.range, c.maxRange);

    // zoom: right mouse button held
    Camera* cam = rack->Eyes()->gameObject()->GetComponent<Camera>();
    Input::PressKey("mouse 1");
    Frames(2);
    EXPECT_EQ(rack->zoomed, c.zoom);
    if (c.zoom) {
        EXPECT_LT(cam->fieldOfView, 30.0f);
    }
    Input::ReleaseKey("mouse 1");
    Frames(2);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 65.0f);

    printf("[figures] %s: %s, %.1f shots/s, %.0f damage a shot (%d x %d), widest %.1f deg at 20 m, range %.0f m%s\n",
           c.name, g.automatic ? "automatic" : "semi-automatic", 1.0f / g.fireRate, damage, g.pellets, g.damage, widest,
           g.range, c.zoom ? ", zoom" : "");
}

// The five guns of the gun screen each sound and look like themselves: a shot, a reload and a
// model of their own, every clip a file the game can play.
TEST(GunKit, EachGunOfTheShopHasItsOwnShotReloadAndModel) {
    std::set<std::string> shots, reloads, models;
    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        const Json g = GameplayGun(slot);
        ASSERT_FALSE(g.is_null());
        for (const char* clip : {"fireSnd", "reloadSnd"}) {
            const std::string path = g[clip].get<std::string>();
            EXPECT_TRUE(std::filesystem::exists(ProjectSettings::AssetsDir() + "/" + path)) << path;
        }
        shots.insert(g["fireSnd"].get<std::string>());
        reloads.insert(g["reloadSnd"].get<std::string>());
        const std::string model = g["weaponMesh"]["ref"].get<std::string>();
        models.insert(model.substr(model.rfind('/') + 1));
    }
    EXPECT_EQ(shots.size(), 5u);
    EXPECT_EQ(reloads.size(), 5u);
    EXPECT_EQ(models.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Guns, EachGun, ::testing::ValuesIn(kGuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc::test
