/*
 * Checks the coroutine sequences and timed calls that a component starts: when their steps run,
 * how they follow scaled time, and that they end with their component. The test sequences append
 * to a vector owned by the test, so its contents show how far they have got.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace sc;
using namespace sc::test;

namespace {
struct Seq : ::testing::Test {
    Seq() { RegisterTestTypes(); Log::SetConsole(false); }
    ~Seq() override { Log::SetConsole(true); }
    Engine engine;
    // Must stay below engine: members are built in order of declaration, so the object is created
    // while an engine exists.
    Recorder* host = GameObject::Create("Host")->AddComponent<Recorder>();
};

// The coroutine holds a reference, not a copy, so the vector must outlive the sequence.
Sequence Steps(std::vector<std::string>& out) {
    out.push_back("start");
    co_await Wait(1.0f);
    out.push_back("after 1s");
    co_await NextFrame();
    out.push_back("next frame");
}

Sequence Outer(std::vector<std::string>& out) {
    out.push_back("outer");
    co_await Run(Steps(out));
    out.push_back("outer done");
}

Sequence Throws() {
    // The wait makes the exception arise inside the frame loop, not in the call to StartSequence.
    co_await Wait(0.1f);
    throw std::runtime_error("bad step");
}
}  // namespace

TEST_F(Seq, RunsAtOnceUpToTheFirstWaitThenInScaledTime) {
    std::vector<std::string> out;
    host->StartSequence(Steps(out));
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    engine.RunSeconds(0.9f);
    EXPECT_EQ(out.size(), 1u);
    engine.RunSeconds(0.1f);  // the 60th frame at 60 fps ends the wait
    ASSERT_EQ(out.size(), 2u);
    engine.RunFrames(1);
    EXPECT_EQ(out.back(), "next frame");
    EXPECT_EQ(host->RunningSequenceCount(), 0);
}

TEST_F(Seq, StandsStillWhileTimeScaleIsZero) {
    std::vector<std::string> out;
    host->StartSequence(Steps(out));
    Time::SetTimeScale(0);
    engine.RunSeconds(5);
    EXPECT_EQ(out.size(), 1u);
    Time::SetTimeScale(1);
    // The 5 s at scale 0 counted for nothing, so the wait still needs its full second.
    engine.RunSeconds(1.0f);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(Seq, NestedSequenceResumesItsParent) {
    std::vector<std::string> out;
    host->StartSequence(Outer(out));
    engine.RunSeconds(1.1f);
    engine.RunFrames(2);
    EXPECT_EQ(out, (std::vector<std::string>{"outer", "start", "after 1s", "next frame", "outer done"}));
}

TEST_F(Seq, EndsWithItsComponentAndOnDeactivation) {
    std::vector<std::string> out;
    host->StartSequence(Steps(out));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    engine.RunSeconds(2);
    // Deactivation ends the sequence for good: switching the object on again does not resume it,
    // and "start" stays the one entry.
    EXPECT_EQ(out.size(), 1u);

    auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
    other->StartSequence(Steps(out));
    Destroy(other->gameObject());
    engine.RunSeconds(2);  // the frame is freed safely with the suspended coroutine
    // The second entry is the other sequence's "start". Its component goes at the end of a frame,
    // long before the 1 s wait is over.
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(Seq, AnExceptionInsideIsLoggedAndEndsOnlyThatSequence) {
    LogCapture log;
    std::vector<std::string> out;
    host->StartSequence(Throws());
    host->StartSequence(Steps(out));
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(log.Contains("bad step"));
    EXPECT_TRUE(log.Contains("/Host"));
    EXPECT_EQ(out.size(), 2u);  // the other sequence goes on
}

TEST_F(Seq, InvokeAndRepeatingCalls) {
    int once = 0, rep = 0, fast = 0;
    host->Invoke([&] { ++once; }, 0.5f);
    host->InvokeRepeating([&] { ++rep; }, 0, 1.0f, "tick");
    EXPECT_EQ(rep, 1);  // a first delay of 0 runs at once
    host->InvokeRepeating([&] { ++fast; }, 0.005f, 0.005f);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(once, 1);
    // One call at 0 s and one at 1 s.
    EXPECT_EQ(rep, 2);
    // A period shorter than a frame keeps its rate: about 200 calls a second.
    EXPECT_NEAR(fast, 200, 2);
    EXPECT_TRUE(host->IsInvoking("tick"));

    Time::SetTimeScale(0);
    engine.RunSeconds(3);
    EXPECT_EQ(rep, 2);
    Time::SetTimeScale(1);
    host->CancelInvoke("tick");
    engine.RunSeconds(2);
    EXPECT_EQ(rep, 2);
    EXPECT_FALSE(host->IsInvoking("tick"));
    // Without a name this cancels every timed call. The unnamed fast one is still repeating, so
    // the last check depends on it.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Seq, TimedCallsEndWithTheirComponent) {
    int n = 0;
    host->InvokeRepeating([&] { ++n; }, 0.1f, 0.1f);
    // Takes effect well before the first call is due at 0.1 s.
    Destroy(host);
    engine.RunSeconds(1);
    EXPECT_EQ(n, 0);
}
