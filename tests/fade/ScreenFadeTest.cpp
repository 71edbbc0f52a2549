/*
 * Checks the screen fade's queue, in which cover, start and uncover steps run one after another in
 * scaled time. Tests queue steps, advance the engine in fixed frames, and read alpha, where 0 is
 * clear and 1 is covered, and Busy, which holds until the queue has run out. Further tests cover
 * components that vanish while a step waits for them, the single fade that lives across scene
 * loads, and what reflection exposes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "kits/fade/FadeTypes.h"
#include "kits/fade/ScreenFade.h"
#include "tests/support/GameHarness.h"

using namespace sc;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a body swap: waits, then notes the moment it ran.
struct Swapper : Component {
    // Negative means the swap has not happened yet.
    float swappedAt = -1;
    bool ended = false;
    Sequence In() {
        co_await Wait(0.3f);
        swappedAt = Time::time();
        ended = true;
    }
    template <class V>
    void Reflect(V&) {}
};

struct Fade : ::testing::Test {

    // Runs frames until `pred` holds; returns the scaled time then (or -1).
    template <class P>
    float RunUntil(P pred, float limit = 20) {
        // The condition is tested after each frame, so the time returned can be up to one frame
        // late. The limit of 20 s is about 1200 frames and turns a condition that never holds into
        // -1 instead of an endless loop.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            engine.Frame(kFrame);
            if (pred()) return Time::time();
        }
        return -1;
    }

    // Must stay above engine, which is a reference taken from it.
    test::GameHarness game;
    Engine& engine = game.engine();
};

}  // namespace

TEST_F(Fade, CoverStartUncoverRunStrictlyInOrderWithTheirOwnTimes) {
    ScreenFade* fade = ScreenFade::Instance();
    auto* sw = GameObject::Create("Bike")->AddComponent<Swapper>();
    engine.Frame(kFrame);  // the press happens on a frame of its own
    const float press = Time::time();

    fade->QueueCover(0.2f);
    // The step gets a function that makes the sequence, so nothing of it runs until the cover has
    // finished.
    fade->QueueStart(sw, [sw] { return sw->In(); }, "In");
    fade->QueueUncover(0.3f);
    fade->QueueUncover(2.0f);  // queued behind by another caller: runs when the screen is clear already

    const float covered = RunUntil([&] { return fade->alpha >= 1.0f; });
    EXPECT_NEAR(covered - press, 0.2f, 0.001f);
    EXPECT_LT(sw->swappedAt, 0) << "the sequence waits for the cover";

    RunUntil([&] { return sw->ended; });
    // 0.2 s of cover plus the sequence's own wait of 0.3 s.
    EXPECT_NEAR(sw->swappedAt - press, 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f) << "no uncover before the sequence has ended";

    const float clear = RunUntil([&] { return fade->alpha <= 0.0f; });
    // Another 0.3 s of uncover makes 0.8 s; the tolerance leaves room for one frame of about 0.017
    // s.
    EXPECT_NEAR(clear - press, 0.8f, 0.02f);
    EXPECT_TRUE(fade->Busy()) << "the 2-s uncover step is still to run";
    engine.RunSeconds(2.0f);
    EXPECT_FALSE(fade->Busy());
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
}

TEST_F(Fade, AlphaMovesLinearlyFromWhereItStood) {
    ScreenFade* fade = ScreenFade::Instance();
    engine.Frame(kFrame);
    fade->QueueCover(1.0f);
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(fade->alpha, 0.5f, 0.02f);
    fade->QueueUncover(0.5f);  // behind the cover: the cover still ends first
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(fade->alpha, 1.0f, 0.02f);
    engine.RunSeconds(0.25f);
    // Half of the 0.5 s uncover has run. It moves alpha by about 0.033 a frame, twice as fast as
    // the cover did, so the tolerance is wider here to allow one frame of slip.
    EXPECT_NEAR(fade->alpha, 0.5f, 0.04f);
    engine.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
}

TEST_F(Fade, AStartStepWhoseComponentGoesAwayDoesNotHoldTheScreenCovered) {
    struct Case {
        const char* name;
        bool destroyMidway;  // else the object is switched off midway
    } cases[] = {{"destroyed", true}, {"switched off", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFade* fade = ScreenFade::Instance();
        // Both rounds use the same fade, so steps left by the first must not leak into the second.
        fade->Clear();
        GameObject* bike = GameObject::Create("Bike");
        auto* sw = bike->AddComponent<Swapper>();
        engine.Frame(kFrame);
        fade->QueueCover(0.1f);
        fade->QueueStart(sw, [sw] { return sw->In(); });
        fade->QueueUncover(0.1f);
        engine.RunSeconds(0.2f);  // inside the sequence's wait
        if (c.destroyMidway)
            Destroy(bike);
        else
            bike->SetActive(false);
        // This makes 0.4 s in all. Had the queue waited for the sequence, that would end only now
        // and the uncover at 0.5 s, so a clear screen here shows that the step was given up early.
        engine.RunSeconds(0.2f);
        EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
        EXPECT_FALSE(fade->Busy());
    }

    // A start step for a component that is already gone is skipped.
    ScreenFade* fade = ScreenFade::Instance();
    GameObject* gone = GameObject::Create("Gone");
    auto* sw = gone->AddComponent<Swapper>();
    fade->QueueCover(0.0f);
    fade->QueueStart(sw, [sw] { return sw->In(); });
    fade->QueueUncover(0.0f);
    Destroy(gone);
    // Steps of zero length leave no time to wait for, so three frames must be enough to empty the
    // queue.
    engine.RunFrames(3);
    EXPECT_FALSE(fade->Busy());
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
}

TEST_F(Fade, StandsStillWhileTheGameIsFrozen) {
    ScreenFade* fade = ScreenFade::Instance();
    engine.Frame(kFrame);
    fade->QueueCover(0.5f);
    engine.RunSeconds(0.25f);
    const float half = fade->alpha;
    Time::SetTimeScale(0);
    engine.RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(fade->alpha, half);
    Time::SetTimeScale(1);
    // Half of the 0.5 s cover is left, so 0.3 s is enough to finish it.
    engine.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
}

TEST_F(Fade, OnePerGameSurvivingSceneLoadsAndDuplicatesLeave) {
    ScreenFade* made = ScreenFade::Instance();
    ASSERT_NE(made, nullptr);
    // Living in the persistent scene is what lets the fade outlast ReplaceActiveScene below.
    EXPECT_EQ(made->gameObject()->scene(), &engine.PersistentScene());
    EXPECT_EQ(ScreenFade::Instance(), made);

    // A scene that brings its own fade: the game keeps the first.
    auto scene = std::make_unique<Scene>("Level");
    auto go = std::make_unique<GameObject>("Fade");
    auto* copy = go->AddComponent<ScreenFade>();
    scene->Adopt(std::move(go));
    engine.ReplaceActiveScene(std::move(scene));
    EXPECT_EQ(ScreenFade::Instance(), made);
    // The duplicate may still exist until a frame has ended, so the count is taken after one. From
    // then on copy must not be used.
    engine.Frame(kFrame);
    EXPECT_EQ(FindObjectsOfType<ScreenFade>().size(), 1u);
    (void)copy;

    made->QueueCover(1.0f);
    engine.ReplaceActiveScene(std::make_unique<Scene>("Next"));
    engine.RunSeconds(1.1f);
    EXPECT_EQ(ScreenFade::Instance(), made);
    EXPECT_FLOAT_EQ(made->alpha, 1.0f) << "a queue runs on across scene loads";
}

TEST_F(Fade, ReflectedForScenesAndScripts) {
    const TypeInfo* info = TypeRegistry::Instance().Find("ScreenFade");
    // The ASSERT forms leave the test on null, which the lines that dereference these pointers
    // rely on.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->HasField("alpha"));
    ASSERT_NE(info->FindOperation("QueueCover"), nullptr);
    EXPECT_EQ(info->FindOperation("QueueCover")->arg, ArgKind::Float);
}
