// The game's own receiver and senders over the JNI bridge and a real Java VM: what the host is
// sent, and what its answers do, between frames on the game's thread.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/JniHost.h"
#include "engine/platform/PlatformLog.h"
#include "engine/platform/TestServices.h"
#include "game/GameBoot.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ExitPanel.h"
#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "game/services/LanguageManager.h"
#include "tests/jni/JavaVm.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

using test::JavaVm;

// One name with two uses: the object is created under it and the host addresses its answers to it.
// An answer to another name, such as ClientIdeObj below, does not reach the receiver.
constexpr const char* kReceiver = "ClientIdeObject";

// Puts the real bridge into the ordinary game harness, so a request travels from game code over
// JNI to TestHost, and its answer comes back as a queued call that Frame delivers. A test plans
// the answer, sends the request, waits for or triggers the host's answer, and then runs a frame.
// Handlers run on the thread that calls Frame.
class JniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The VM outlives the test, so the notices and output of the one before have to go first.
        jvm.ResetHost();
        // The harness's test services with the phone's bridge in place of the recording host.
        Services services = services_.AsServices();
        // The bridge is handed the static field current of TestHost, through which it finds the
        // activity, rather than an activity object.
        host_ = std::make_shared<JniHost>(
            jvm.vm(), JniHost::StaticField(jvm.vm(), jvm.env(), jvm.HostClass(), "current", "Lcom/sirencity/test/TestHost;"));
        services.host = host_;
        ActiveServices::Install(services);
    }
    void TearDown() override {
        EXPECT_FALSE(jvm.env()->ExceptionCheck()) << "a Java exception was left pending";
        // -Xcheck:jni reports such misuse as printed warnings and lets the test run on, so the
        // output has to be searched for them.
        const std::string said = jvm.TakeOutput();
        EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
    }

    ClientIdeMessage* Receiver() { return GameObject::Create(kReceiver)->AddComponent<ClientIdeMessage>(); }
    void Frame() { engine_->Frame(1.0f / 60.0f); }
    std::vector<std::string> NoticesSince(std::size_t from) {
        std::vector<std::string> all = jvm.Notices();
        // The start is clamped to the size: with 3 notices and from 5 the result is empty instead
        // of an iterator past the end.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    bool Logged(LogLevel level, const std::string& part) const {
        for (const LogLine& l : log_->Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    void Ask() {
        ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelHandler([this](ChannelObj s) {
                                     settings.push_back(s);
                                     handlerThreads.push_back(std::this_thread::get_id());
                                 }));
    }

    JavaVm& jvm = JavaVm::Get();
    // The three members below refer into game_, and members are built in order of declaration, so
    // game_ must stand before them.
    test::GameHarness game_;
    TestServices& services_ = game_.services();
    Engine* engine_ = &game_.engine();
    LogCapture* log_ = &game_.log();
    std::shared_ptr<JniHost> host_;
    std::vector<ChannelObj> settings;
    std::vector<std::thread::id> handlerThreads;
};

TEST_F(JniGameTest, TheReceiverSaysReadyAndEveryNoticeReachesTheActivityAsSent) {
    Receiver();
    AdShow::AdWin();
    AdShow::AdPause();
    AdShow::AdAlert("金币不足", "Not enough coins");
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [](bool) {});
    ClientIdeSystem::IS_HOST_CLIENT(ClientIde::iconNative, "0_500", nullptr);
    AdShow::AdYscl();
    // The list is compared whole and in order, so an extra or missing notice fails it. Eight
    // entries come from seven steps, as one of them sends two. The words "on main" name the thread
    // a notice arrived on, here the one that runs the test.
    EXPECT_EQ(jvm.Notices(), (std::vector<std::string>{
                                 "onReady() on main",
                                 "TestADShowNative(103) on main",
                                 "ADShowNative(101) on main",
                                 "TestADInterstitial() on main",
                                 "ADShowAlert(Not enough coins) on main",
                                 "TestADShowVideo(GetCoins) on main",
                                 "showIconNavtive(0_500) on main",
                                 "YinSiZhengCe() on main",
                             }));
}

TEST_F(JniGameTest, VideoResultsFromTheHostsThreadsReachTheWaitingScreenOnceInTheNextFrame) {
    ClientIdeMessage* r = Receiver();
    std::vector<bool> results;
    std::vector<std::thread::id> threads;
    auto request = [&] {
        ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool ok) {
            results.push_back(ok);
            threads.push_back(std::this_thread::get_id());
        });
    };

    // An empty success text neither rewards nor ends the wait.
    jvm.Plan("TestADShowVideo", "thread", kReceiver, "callMsg", "");
    // Sent after the plan, since the host answers by what is planned when the notice arrives.
    // AwaitThreads comes before the frame so that the answer is already queued when the frame
    // runs.
    request();
    jvm.AwaitThreads();
    Frame();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(r->Action);

    // Watched to the end, answered late from another thread: nothing until the next frame.
    jvm.Plan("TestADShowVideo", "late", kReceiver, "callMsg", "watched");
    request();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(results.empty());
    jvm.AnswerLate();
    EXPECT_TRUE(results.empty()) << "the host's thread never runs the handler";
    Frame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(r->Action);

    // Closed early, answered inside the notice itself.
    jvm.Plan("TestADShowVideo", "now", kReceiver, "callFail", "closed early");
    request();
    // The host answered during the call, yet the count is still 1 from the watched video: the
    // answer waits for a frame like one from another thread.
    EXPECT_EQ(results.size(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log_->Contains("err：closed early"));
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniGameTest, ChannelSettingsFromTheHostFollowTheChannelRules) {
    struct Case {
        const char* receiver;
        const char* message;
        bool answered;
        const char* error;  // logged when the message is refused
        ChannelObj after;   // the receiver's settings afterwards
    };
    const ChannelObj oppo(Channel::oppo, Platform::Null, "", false, false, false, true, false);
    const ChannelObj full(Channel::huawei_o, Platform::Pc, "m@x.cn", true, true, true, false, true);
    // The rows share one receiver, so the expected settings depend on the rows above: "not json"
    // leaves those of oppo, and the empty text leaves full. In the fourth row the absent
    // channelName and showAdIcon are reset before platform is refused. The fifth stops at showMail
    // with vivo already stored, and the sixth goes to a wrong name and changes nothing.
    const std::vector<Case> cases = {
        {kReceiver, R"({"channelName":"oppo","showAdIcon":true})", true, nullptr, oppo},
        {kReceiver, "not json", false, "not JSON", oppo},
        {kReceiver, R"({"channelName":"Oppo"})", false, "\"Oppo\" is not a channel name", oppo},
        {kReceiver, R"({"platform":"Pc\n[error] forged"})", false, "\"Pc\\n[error] forged\" is not a platform name",
         ChannelObj(Channel::Null, Platform::Null, "", false, false, false, false, false)},
        {kReceiver, R"({"channelName":"vivo","showMail":"yes"})", false, "\"showMail\" is not true or false",
         ChannelObj(Channel::vivo, Platform::Null, "", false, false, false, false, false)},
        {"ClientIdeObj", "{}", false, nullptr, ChannelObj(Channel::vivo, Platform::Null, "", false, false, false, false, false)},
        {kReceiver,
         R"({"channelName":"huawei_o","mail":"m@x.cn","moreGames":true,"ysclBtn":true,"showMail":true,"showLogout":true,"platform":"Pc","extra":1})",
         true, nullptr, full},
        {kReceiver, "", true, nullptr, full},
        {kReceiver, "{}", true, nullptr, ChannelObj{}},
    };
    ClientIdeMessage* r = Receiver();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver) + " " + c.message);
        settings.clear();
        log_->Clear();
        jvm.Plan("onChannelInfo", "thread", c.receiver, "callChannel", c.message);
        Ask();
        jvm.AwaitThreads();
        EXPECT_TRUE(settings.empty());
        Frame();
        EXPECT_EQ(r->Settings(), c.after);
        if (!c.answered) {
            EXPECT_TRUE(settings.empty());
            EXPECT_TRUE(r->ActionCh) << "the handler still waits";
            if (c.error) {
                EXPECT_TRUE(Logged(LogLevel::Error, c.error)) << c.error;
            }
            // A good message later answers the handler that waited.
            jvm.Send(kReceiver, "callChannel", "");
            Frame();
        }
        ASSERT_EQ(settings.size(), 1u);
        // For a refused message this answer comes from the later empty one, which keeps the
        // fields, so it must equal the expected settings in both cases.
        EXPECT_EQ(settings[0], c.after);
        EXPECT_FALSE(r->ActionCh);
        // The row with the forged platform name carries a JSON escape that parsing makes a real
        // line break; the log must show it escaped.
        for (const LogLine& l : log_->Lines()) EXPECT_EQ(l.text.find('\n'), std::string::npos) << "one line: " << l.text;
    }
    for (std::thread::id id : handlerThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniGameTest, TheExitPanelOpensUnlessTheHostReportsTheOppoChannel) {
    struct Case {
        const char* message;
        bool shown;
        std::vector<std::string> notices;  // after the channel query
    };
    // The empty answer keeps the channel from the row before, here vivo, so the panel opens;
    // directly after oppo it would keep oppo instead.
    const std::vector<Case> cases = {
        {R"({"channelName":"oppo"})", false, {"ADShowQuit() on main"}},
        {R"({"channelName":"vivo"})", true, {"ADShowNative(101) on main"}},
        {"", true, {"ADShowNative(101) on main"}},
    };
    Receiver();
    GameObject* panelObject = GameObject::Create("ExitPanel");
    auto* panel = panelObject->AddComponent<ExitPanel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        panelObject->SetActive(false);
        jvm.Plan("onChannelInfo", "late", kReceiver, "callChannel", c.message);
        // Notices pile up over the rows, so the count taken here marks where this row's begin.
        const std::size_t before = jvm.Notices().size();
        panel->ShowPanel();
        Frame();
        EXPECT_FALSE(panelObject->activeSelf()) << "nothing opens before the host answers";
        jvm.AnswerLate();
        Frame();
        EXPECT_EQ(panelObject->activeSelf(), c.shown);
        std::vector<std::string> expected{"onChannelInfo() on main"};
        expected.insert(expected.end(), c.notices.begin(), c.notices.end());
        EXPECT_EQ(NoticesSince(before), expected);
    }
}

TEST_F(JniGameTest, ANoticeTheHostLacksIsRefusedAndTheGameGoesOn) {
    Receiver();
    // TestHost has no onLogout, so the method lookup fails in Java. The bridge reports that as
    // HostCallError, and the Java exception must not stay pending, since most further JNI calls
    // would then be invalid.
    EXPECT_THROW(AdShow::AdLogout(), HostCallError);
    EXPECT_FALSE(jvm.env()->ExceptionCheck());
    EXPECT_TRUE(Logged(LogLevel::Warning, "onLogout refused: the activity has no method onLogout(String)"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "java.lang.NoSuchMethodError"));
    Frame();
    // A notice the host does have still goes through afterwards, which shows that the refusal left
    // the bridge usable.
    AdShow::AdHome();
    EXPECT_EQ(jvm.Notices().back(), "ADShowNative(106) on main");
}

}  // namespace
}  // namespace sc
