// The engine as the one home of shared state: no engine is an error, and each engine starts with
// its own services and class-wide values and frees them, newest first, after its scenes.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sc {
namespace {

std::vector<std::string>& Freed() {
    static std::vector<std::string> freed;
    return freed;
}
struct First {
    int value = 0;
    ~First() { Freed().push_back("First"); }
};
struct Second {
    ~Second() { Freed().push_back("Second"); }
};
// Reaches an older service while it goes, as a component detaching from physics does.
struct Late {
    ~Late() {
        Freed().push_back("Late sees First=" + std::to_string(Engine::Current().Service<First>().value));
    }
};

struct Holder {
    static inline EngineValue<int> count{7};
    static inline EngineValue<std::function<int()>> hook;
};

TEST(EngineContext, WithoutAnEngineGameCodeFailsLoudly) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    try {
        Engine::Current();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("No engine is running"), std::string::npos) << e.what();
    }
    EXPECT_THROW(GameObject::Create("Orphan"), std::logic_error);
    EXPECT_THROW(static_cast<void>(Holder::count.get()), std::logic_error);
}

TEST(EngineContext, EachEngineStartsCleanAndFreesItsServicesNewestFirst) {
    Freed().clear();
    {
        Engine engine;
        engine.Service<First>().value = 3;
        engine.Service<Second>();
        engine.Service<Late>();
        EXPECT_EQ(&engine.Service<First>(), engine.FindService<First>()) << "one of each";
        Holder::count = 9;
        Holder::hook = [] { return 5; };
        ASSERT_TRUE(Holder::hook);
        EXPECT_EQ(Holder::hook(), 5);
        EXPECT_EQ(Holder::count, 9);
    }
    EXPECT_EQ(Freed(), (std::vector<std::string>{"Late sees First=3", "Second", "First"}));

    Engine next;
    EXPECT_EQ(next.FindService<First>(), nullptr);
    EXPECT_EQ(Holder::count, 7) << "back to its first value";
    EXPECT_FALSE(Holder::hook);
}

TEST(EngineContext, AnInnerEngineIsCurrentUntilItGoes) {
    Engine outer;
    Holder::count = 1;
    {
        Engine inner;
        EXPECT_EQ(&Engine::Current(), &inner);
        EXPECT_EQ(Holder::count, 7);
    }
    EXPECT_EQ(&Engine::Current(), &outer);
    EXPECT_EQ(Holder::count, 1);
}

}  // namespace
}  // namespace sc
