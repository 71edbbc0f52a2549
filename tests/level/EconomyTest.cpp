// What the game pays against what the shop costs, from the content as it stands: a new game's
// coins, a win of every level once (each level but the last of its chapter pays the director's
// reward) and a week of daily rewards should buy about half of every bike, officer and gun on
// sale. When levels are added or prices change, this is the sum that tells whether the shop
// still takes a while to empty (prices: tools/bike_prefabs.py's BIKES order and
// tools/loadout_scenes.py; daily rewards: content/prefabs/daily_reward_dialog.prefab.json).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/SceneLoader.h"
#include "game/level/LevelManager.h"
#include "tests/level/LevelTestSupport.h"

namespace sc::test {
namespace {

Json ContentFile(const std::string& path) {
    std::ifstream in(SceneLoader::ResolveContentPath(path));
    EXPECT_TRUE(in) << path;
    return in ? Json::parse(in) : Json::object();
}

// The fields of the first component of `type` anywhere in a scene or prefab document.
Json FieldsOf(const Json& doc, const std::string& type) {
    Json found;
    std::function<void(const Json&)> walk = [&](const Json& o) {
        if (!found.is_null() || !o.is_object()) return;
        if (o.contains("components"))
            for (const Json& c : o["components"])
                if (c.value("type", "") == type) {
                    found = c["fields"];
                    return;
                }
        if (o.contains("children"))
            for (const Json& ch : o["children"]) walk(ch);
        if (o.contains("root")) walk(o["root"]);
    };
    if (doc.contains("objects"))
        for (const Json& o : doc["objects"]) walk(o);
    walk(doc);
    EXPECT_FALSE(found.is_null()) << "no " << type;
    return found.is_null() ? Json::object() : found;
}

std::int64_t Sum(const Json& list) {
    std::int64_t s = 0;
    for (const Json& v : list) s += v.get<std::int64_t>();
    return s;
}

}  // namespace

TEST_F(LevelScene, WinningEveryLevelOnceAndAWeekOfDailyRewardsBuyAboutHalfTheShop) {
    Play(true, 1);
    LevelManager* director = LevelManager::Instance();
    ASSERT_TRUE(director);
    const std::size_t first = director->Levels.size(), second = director->Mode2Levels.size();
    ASSERT_GE(first, 1u);
    ASSERT_GE(second, 1u);
    // the last level of a chapter ends it with its own panel and pays nothing
    const std::int64_t wins = static_cast<std::int64_t>(first - 1 + second - 1) * LevelManager::kLevelReward;

    const Json defaults = FieldsOf(ContentFile("prefabs/services.prefab.json"), "DataHandler");
    const std::int64_t start = defaults["Data"]["coins"].get<std::int64_t>();
    const Json days = FieldsOf(ContentFile("prefabs/daily_reward_dialog.prefab.json"), "DailyReward")["DayReward"];
    ASSERT_EQ(days.size(), 7u) << "a week of daily rewards";
    const std::int64_t week = Sum(days);

    std::int64_t shop = 0;
    for (const auto& [scene, handler] : {std::pair{"BikeSelection", "BikeSelectionHandler"},
                                         std::pair{"CharacterSelection", "CharacterSelectionHandler"},
                                         std::pair{"GunSelection", "GunSelectionHandler"}}) {
        const Json prices = FieldsOf(ContentFile(std::string("scenes/") + scene + ".scene.json"), handler)["prices"];
        ASSERT_FALSE(prices.empty()) << scene;
        EXPECT_EQ(prices[0].get<std::int64_t>(), 0) << scene << ": the first item is the free one";
        shop += Sum(prices);
    }
    const std::int64_t earned = start + wins + week;
    const double share = static_cast<double>(earned) / static_cast<double>(shop);
    printf("[figures] economy: %zu + %zu levels pay %lld, a week of daily rewards %lld, a new game %lld: "
           "%lld coins against a shop of %lld (%.0f %%)\n",
           first, second, static_cast<long long>(wins), static_cast<long long>(week), static_cast<long long>(start),
           static_cast<long long>(earned), static_cast<long long>(shop), share * 100);
    EXPECT_GT(share, 0.4) << "the shop is too dear for what the game pays";
    EXPECT_LT(share, 0.6) << "what the game pays empties the shop too soon";
}

}  // namespace sc::test
