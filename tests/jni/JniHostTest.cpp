// The JNI host bridge against a real Java VM and the test host: notices out, answers back.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/JniHost.h"
#include "tests/jni/JavaVm.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

using test::JavaVm;

// Drives the bridge in both directions. `Call` runs a Java method on the test host straight away,
// while answers sent from Java wait in the bridge until `DeliverCallbacks` hands them to the
// fixture's sink, which records each one with the thread it ran on. A test first plans or sends
// something on the Java side, then makes the call, delivers, and compares the notices, the answers
// and the log. The VM is shared between tests, but each test begins with a reset host and a bridge
// of its own.
constexpr const char* kReceiver = "ClientIdeObject";

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two tests compare the whole list of notices, so calls left over from an earlier test
        // would break them.
        jvm.ResetHost();
        host = MakeHost();
    }
    void TearDown() override {
        // JNI keeps a pending exception per thread, so this covers only the thread that runs the
        // tests.
        EXPECT_FALSE(jvm.env()->ExceptionCheck()) << "a Java exception was left pending";
        const std::string said = jvm.TakeOutput();
        EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
        EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
    }

    std::unique_ptr<JniHost> MakeHost() {
        // The bridge is given the static field, not the activity found in it, so clearing the
        // activity later affects a bridge that already exists.
        auto h = std::make_unique<JniHost>(
            jvm.vm(), JniHost::StaticField(jvm.vm(), jvm.env(), jvm.HostClass(), "current", "Lcom/sirencity/test/TestHost;"));
        h->SetCallbackSink(
            [this](std::string method, std::string text) {
                // The two vectors grow together, so one index names the same answer in both. They
                // need no lock because the sink runs on the thread that calls `DeliverCallbacks`.
                answers.push_back({std::move(method), std::move(text)});
                answerThreads.push_back(std::this_thread::get_id());
            },
            kReceiver);
        return h;
    }

    JavaVm& jvm = JavaVm::Get();
    test::LogCatcher log;
    std::unique_ptr<JniHost> host;
    std::vector<HostCallback> answers;
    std::vector<std::thread::id> answerThreads;
};

TEST_F(JniHostTest, ANoticeRunsTheActivitysMethodAtOnceAndTextCrossesBothWaysIntact) {
    struct Case {
        std::string sent;
        std::string back;  // as the receiver gets it after the round trip
    };
    // JNI's own string calls use modified UTF-8, which writes NUL and characters outside the BMP
    // differently from standard UTF-8; those rows fail if bytes are passed through unconverted.
    // The explicit length 10 keeps the text after the NUL, where a plain literal would end at
    // "nul".
    const std::vector<Case> cases = {
        {"", ""},
        {"101", "101"},
        {"0_500", "0_500"},
        {"客服邮箱:help@example.com", "客服邮箱:help@example.com"},
        {"rider \xF0\x9F\x8F\x8D fast", "rider \xF0\x9F\x8F\x8D fast"},  // outside the BMP: a surrogate pair in Java
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"two\nlines", "two\nlines"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},     // not UTF-8: the replacement character
        {"cut \xE5\xAE", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},  // a sequence cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        answers.clear();
        // With a null text the host answers with the parameter it received, so a single call tests
        // both directions.
        jvm.Plan("echo", "now", kReceiver, "callMsg", nullptr);
        host->Call("echo", c.sent);
        ASSERT_FALSE(jvm.Notices().empty());
        EXPECT_EQ(jvm.Notices().back(), "echo(" + c.back + ") on main") << "the notice ran before Call returned";
        EXPECT_TRUE(answers.empty()) << "answers never arrive inside the notice";
        EXPECT_EQ(host->DeliverCallbacks(), 1u);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], (HostCallback{"callMsg", c.back}));
    }
}

TEST_F(JniHostTest, AnswersFromTheHostsThreadsWaitForTheGamesThreadAndKeepTheirOrder) {
    jvm.Plan("TestADShowVideo", "thread", kReceiver, "callMsg", "watched");
    host->Call("TestADShowVideo", "GetCoins");
    // Without this wait the empty check below could pass merely because the answer had not been
    // sent yet, and "watched" might not be first in the queue.
    jvm.AwaitThreads();
    EXPECT_TRUE(answers.empty());

    constexpr int kThreads = 8, kEach = 250;
    jvm.Flood(kReceiver, kThreads, kEach);
    EXPECT_TRUE(answers.empty()) << "nothing runs on the host's threads";
    // 1 + 8 * 250 = 2001: the planned answer and the whole flood come out in one delivery.
    EXPECT_EQ(host->DeliverCallbacks(), 1u + kThreads * kEach);
    ASSERT_EQ(answers.size(), 1u + kThreads * kEach);
    EXPECT_EQ(answers[0], (HostCallback{"callMsg", "watched"}));
    std::map<int, int> next;  // per sending thread, the index it must send next
    for (std::size_t i = 1; i < answers.size(); ++i) {
        const std::string& text = answers[i].text;
        // A text "3:17" is thread 3's message 17: it must equal `next[3]`, which then becomes 18.
        // Threads may interleave freely; only the order within one thread is fixed.
        const int thread = std::stoi(text.substr(0, text.find(':')));
        const int index = std::stoi(text.substr(text.find(':') + 1));
        ASSERT_EQ(index, next[thread]++) << text;
    }
    for (std::thread::id id : answerThreads) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniHostTest, ARefusedNoticeClearsTheJavaExceptionLogsItOnOneLineAndThrows) {
    struct Case {
        const char* notice;
        const char* parameter;
        const char* logged;
    };
    // Three ways to fail: Java lacks the method, the method throws, or the name is refused before
    // Java is called. The newline in the exception's message must be logged as a backslash and an
    // n.
    const std::vector<Case> cases = {
        {"onLogout", "", "the activity has no method onLogout(String) (java.lang.NoSuchMethodError: onLogout"},
        {"explode", "boom\n[error] forged line", "its explode threw (java.lang.IllegalStateException: boom\\n[error] forged line)"},
        {"ADShow Native", "", "refused: it is not a host method name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        EXPECT_THROW(host->Call(c.notice, c.parameter), HostCallError);
        EXPECT_FALSE(jvm.env()->ExceptionCheck());
        EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, c.logged) || log.Has(PlatformLogLevel::Error, c.logged));
        // A Java exception still pending would spoil the JNI calls that follow, so a good notice
        // is sent after each refusal.
        EXPECT_NO_THROW(host->Call("ADShowNative", "101")) << "the next notice goes through";
    }
    EXPECT_FALSE(log.Has(PlatformLogLevel::Warning, "\n"));

    jvm.ClearCurrentActivity();
    EXPECT_THROW(host->Call("ADShowNative", "101"), HostCallError);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "ADShowNative refused: there is no current activity"));
    // Three follow-up notices plus `explode`, which is recorded before it throws. The other
    // refusals, including the one with no activity, leave no entry.
    EXPECT_EQ(jvm.Notices(), (std::vector<std::string>{"ADShowNative(101) on main", "explode(boom\n[error] forged line) on main",
                                                       "ADShowNative(101) on main", "ADShowNative(101) on main"}));
}

TEST_F(JniHostTest, AnswersAreDeliveredByTheReceiversNameOnly) {
    jvm.Send("ClientIdeObj", "callMsg", "misspelt");
    jvm.Send("", "callMsg", "nameless");
    jvm.Send("Evil\n[error] forged", "callFail", "forged");
    jvm.Send(kReceiver, "callChannel", "{}");
    // Of four answers sent, only the one with the exact receiver name is counted; the other three
    // are dropped with a warning.
    EXPECT_EQ(host->DeliverCallbacks(), 1u);
    EXPECT_EQ(answers, (std::vector<HostCallback>{{"callChannel", "{}"}}));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "host callback callMsg dropped: no receiver is called \"ClientIdeObj\""));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "no receiver is called \"\""));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "no receiver is called \"Evil\\n[error] forged\""));
    EXPECT_FALSE(log.Has(PlatformLogLevel::Warning, "\n"));

    // With no bridge at all the answers have nowhere to wait: the next bridge says how many were lost.
    host.reset();
    jvm.Send(kReceiver, "callMsg", "too early");
    jvm.Send(kReceiver, "callMsg", "too early");
    host = MakeHost();
    // The early answers are only counted for the warning, not kept for the new bridge.
    EXPECT_EQ(host->DeliverCallbacks(), 0u);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "2 answers came while the game was not listening"));
}

TEST_F(JniHostTest, AGameThreadJoinsTheVmToSendAndLeavesItWhenItEnds) {
    ASSERT_EQ(jvm.ThreadsNamed(JniHost::kThreadName), 0);
    constexpr int kNotices = 600;  // far more local references than a frame holds, were any kept
    // Starts at -1 so that a thread that never reached the count cannot be mistaken for one that
    // found none attached.
    int attachedWhileRunning = -1;
    bool refused = false;
    jvm.Plan("TestADShowVideo", "now", kReceiver, "callFail", "closed");
    std::thread game([&] {
        for (int i = 0; i < kNotices; ++i) host->Call("ADShowNative", std::to_string(i));
        host->Call("TestADShowVideo", "Unlock");
        // An exception that escapes a `std::thread` function ends the process, so the refusal is
        // caught here and checked after the join.
        try {
            host->Call("onLogout", "");
        } catch (const HostCallError&) {
            refused = true;
        }
        // Must be read on the game thread, which is still attached here; after the join the count
        // is 0. A result of 1 after 602 calls shows that the thread did not attach anew for each.
        attachedWhileRunning = jvm.ThreadsNamed(JniHost::kThreadName);
        host->DeliverCallbacks();  // the game's frame, on the game's thread
    });
    game.join();
    EXPECT_EQ(attachedWhileRunning, 1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(jvm.ThreadsNamed(JniHost::kThreadName), 0) << "the thread left the VM when it ended";
    const std::vector<std::string> notices = jvm.Notices();
    // 600 numbered notices and the video one; the refused `onLogout` adds nothing.
    ASSERT_EQ(notices.size(), kNotices + 1u);
    EXPECT_EQ(notices[0], "ADShowNative(0) on SirenCity game");
    EXPECT_EQ(notices.back(), "TestADShowVideo(Unlock) on SirenCity game");
    EXPECT_EQ(answers, (std::vector<HostCallback>{{"callFail", "closed"}}));
    EXPECT_NE(answerThreads.at(0), std::this_thread::get_id());
}

}  // namespace
}  // namespace sc
