/*
 * Drives the component that receives the host's answers, mostly by calling its operations directly
 * and towards the end through the recording host's queue and by operation name. A test registers a
 * handler with ClientIdeSystem::Control, feeds a message to callChannel, callMsg or callFail, and
 * checks the handler's results, the receiver's fields and the log. Channel and video requests wait
 * in separate slots, ActionCh and Action, which are emptied once answered. A handler therefore has
 * to be registered before the message meant for it.
 */
#include "game/host/ClientIdeMessage.h"
#include "game/host/HostTypes.h"
#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "tests/services/ServicesFixture.h"

namespace sc {
namespace {

class ChannelTest : public test::ServicesFixture {
protected:
    // The component does its start-up work inside AddComponent: the first test finds its log line
    // and the onReady notice without running a frame.
    ClientIdeMessage* Receiver() { return GameObject::Create("ClientIdeObject")->AddComponent<ClientIdeMessage>(); }

    // A channel query whose answers are counted.
    void Ask() {
        // Control takes bool handlers for videos as well, so the lambda is wrapped in
        // ChannelHandler to pick the channel form.
        ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelHandler([this](ChannelObj s) {
                                     answers.push_back(s);
                                 }));
    }
    bool ErrorLogged(const std::string& part) const {
        for (const auto& l : log_->Lines())
            if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<ChannelObj> answers;
};

TEST_F(ChannelTest, StartSendsReadyAndASecondReceiverDestroysItself) {
    ClientIdeMessage* first = Receiver();
    EXPECT_TRUE(log_->Contains("赋值自身instance"));
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"onReady", ""}}));
    EXPECT_EQ(ClientIdeMessage::Instance(), first);

    // Settings, a video handler and a channel handler are put in place before the second receiver
    // appears, so that a takeover by it would show up below as a lost value.
    first->callChannel(R"({"channelName":"vivo","mail":"help@example.com"})");
    int videos = 0;
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool) { ++videos; });
    Ask();

    Receiver();
    Frame();
    EXPECT_TRUE(log_->Contains("销毁自身"));
    EXPECT_EQ(FindObjectsOfType<ClientIdeMessage>().size(), 1u);
    EXPECT_EQ(ClientIdeMessage::Instance(), first);
    EXPECT_EQ(first->initChannel, Channel::vivo);
    EXPECT_EQ(first->mail, "help@example.com");
    EXPECT_TRUE(first->Action);
    EXPECT_TRUE(first->ActionCh);
    EXPECT_EQ(host().CountOf("onReady"), 1u);
}

TEST_F(ChannelTest, TheReceiverOutlivesSceneLoadsAndTheSceneCopyGoes) {
    ClientIdeMessage* first = Receiver();
    first->callChannel(R"({"channelName":"wx","showLogout":true})");
    Ask();
    auto scene = std::make_unique<Scene>("MainMenu", 1);
    auto copy = std::make_unique<GameObject>("ClientIdeObject");
    copy->AddComponent<ClientIdeMessage>();
    scene->Adopt(std::move(copy));
    engine_->ReplaceActiveScene(std::move(scene));
    Frame();
    EXPECT_EQ(FindObjectsOfType<ClientIdeMessage>().size(), 1u);
    EXPECT_EQ(ClientIdeMessage::Instance(), first);
    EXPECT_EQ(first->initChannel, Channel::wx);
    // An empty message answers the waiting handler without touching the fields, so showLogout must
    // still be true from the JSON sent before the load.
    host().PostCallback("callChannel", "");
    host().DeliverCallbacks();
    ASSERT_EQ(answers.size(), 1u) << "the waiting handler survived the load";
    EXPECT_TRUE(answers[0].showLogout);
}

TEST_F(ChannelTest, MessagesSetEveryFieldAndAbsentKeysGoBackToDefaults) {
    ClientIdeMessage* r = Receiver();
    Ask();
    r->callChannel(R"({"channelName":"huawei_o","mail":"m@x.cn","moreGames":true,"ysclBtn":true,"showMail":true,
                       "showAdIcon":true,"showLogout":true,"platform":"Pc","extra":[1,2]})");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], ChannelObj(Channel::huawei_o, Platform::Pc, "m@x.cn", true, true, true, true, true));
    EXPECT_FALSE(r->ActionCh);

    Ask();
    r->callChannel(R"({"channelName":"oppo","showAdIcon":true})");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(static_cast<int>(answers[1].initChannel), 7);
    EXPECT_EQ(answers[1], ChannelObj(Channel::oppo, Platform::Null, "", false, false, false, true, false));

    Ask();
    // An object without keys is a valid message and resets the settings, unlike the empty text of
    // the next test, which changes nothing.
    r->callChannel("{}");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], ChannelObj{});
    EXPECT_TRUE(log_->Contains(" callChannel 接收成功:{}"));
}

TEST_F(ChannelTest, AnEmptyMessageKeepsTheSettingsAndAnswers) {
    ClientIdeMessage* r = Receiver();
    r->callChannel(R"({"channelName":"xiaomi","showLogout":true})");
    Ask();
    r->callChannel("");
    EXPECT_TRUE(log_->Contains("使用默认参数"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].initChannel, Channel::xiaomi);
    EXPECT_TRUE(answers[0].showLogout);
}

TEST_F(ChannelTest, ABadItemStopsTheReadingAndTheHandlerWaits) {
    struct Case {
        const char* message;
        const char* error;
        Channel channel;  // what the fields read before the fault leave
        std::string mail;
        bool moreGames;
    };
    // Keys are read in a fixed order, with channelName, mail and moreGames before platform, and a
    // field is stored as soon as it is read. For {"mail":"new@x","platform":"PC"} the absent
    // channelName gives Null, mail becomes new@x, the absent moreGames gives false, and then PC is
    // refused. Text that does not parse as an object changes no field.
    const std::vector<Case> cases = {
        {"not json", "not JSON", Channel::wx, "old@x", true},
        {"[1,2]", "not a JSON object", Channel::wx, "old@x", true},
        {R"("oppo")", "not a JSON object", Channel::wx, "old@x", true},
        {R"({"channelName":"Oppo"})", "\"Oppo\" is not a channel name", Channel::wx, "old@x", true},
        {R"({"channelName":7})", "\"channelName\" is not a string", Channel::wx, "old@x", true},
        {R"({"channelName":"vivo","mail":5})", "\"mail\" is not a string", Channel::vivo, "old@x", true},
        {R"({"channelName":"vivo","mail":"new@x","moreGames":1})", "\"moreGames\" is not true or false", Channel::vivo,
         "new@x", true},
        {R"({"mail":"new@x","platform":"PC"})", "\"PC\" is not a platform name", Channel::Null, "new@x", false},
        // A number no double holds is the receiver's own refusal, not an exception out of it.
        {R"({"channelName":"vivo","moreGames":1e999})", "not JSON", Channel::wx, "old@x", true},
    };
    ClientIdeMessage* r = Receiver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Restores the same starting values for each case, since the cases share one receiver and
        // a partly read message leaves its mark. No handler is waiting at this point; Ask comes
        // after the answers and the log are cleared.
        r->callChannel(R"({"channelName":"wx","mail":"old@x","moreGames":true,"platform":"Ios"})");
        answers.clear();
        log_->Clear();
        Ask();
        r->callChannel(c.message);
        EXPECT_TRUE(ErrorLogged(c.error)) << c.error;
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(r->ActionCh) << "the handler stays registered";
        EXPECT_EQ(r->initChannel, c.channel);
        EXPECT_EQ(r->mail, c.mail);
        EXPECT_EQ(r->moreGames, c.moreGames);
        EXPECT_EQ(r->platform, Platform::Ios) << "fields after the fault keep their old values";
        // A good message later answers the handler that waited.
        r->callChannel("{}");
        EXPECT_EQ(answers.size(), 1u);
    }
}

// What the host sends is logged escaped: a line break in it cannot forge a log line of its own.
TEST_F(ChannelTest, HostTextIsLoggedOnOneLine) {
    ClientIdeMessage* r = Receiver();
    log_->Clear();
    r->callFail("no fill\n[error] Saved game deleted");
    // The text holds two kinds of break: a JSON escape inside mail, and a real line break after
    // the closing brace. Neither may split a log line.
    r->callChannel("{\"mail\":\"a@x\\n[error] forged\"}\n[error] forged too");
    Ask();
    r->callChannel("{\"mail\":\"a@x\\nb\\r\"}");
    ASSERT_FALSE(log_->Lines().empty());
    for (const auto& l : log_->Lines()) {
        EXPECT_EQ(l.text.find('\n'), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find('\r'), std::string::npos) << l.text;
    }
    EXPECT_TRUE(log_->Contains("err：no fill\\n[error] Saved game deleted"));
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(r->mail, "a@x\nb\r") << "the value itself is kept as sent";
}

TEST_F(ChannelTest, VideoResultsReachOnlyTheLatestRequestOnce) {
    ClientIdeMessage* r = Receiver();
    std::vector<std::string> got;
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool ok) { got.push_back(ok ? "first ok" : "first no"); });
    // The second request replaces the first one's handler, so neither "first ok" nor "first no"
    // may turn up in got.
    ClientIdeSystem::Control(ClientIde::Video, "Unlock", true, [&](bool ok) { got.push_back(ok ? "second ok" : "second no"); });

    r->callMsg("");  // no reward, still waiting
    EXPECT_TRUE(log_->Contains("接收成功"));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(r->Action);
    r->callMsg("done");
    r->callMsg("done");
    EXPECT_EQ(got, std::vector<std::string>{"second ok"});
    EXPECT_FALSE(r->Action);

    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool ok) { got.push_back(ok ? "third ok" : "third no"); });
    r->callFail("closed early");
    EXPECT_TRUE(log_->Contains("err：closed early"));
    EXPECT_EQ(got.back(), "third no");
    r->callFail("again");  // nobody waits: only the log line
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(ChannelTest, ARequestMadeByTheHandlerItselfIsDropped) {
    ClientIdeMessage* r = Receiver();
    int calls = 0;
    // The function captures itself by reference, so it has to be declared before it is assigned
    // and must live until the last call.
    std::function<void(bool)> again;
    again = [&](bool) {
        ++calls;
        ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, again);
    };
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, again);
    r->callMsg("ok");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r->Action);
    // The handler's own request did go out to the host, hence two notices, but it left no handler
    // waiting. A screen that wants another video has to ask after its handler has returned.
    EXPECT_EQ(host().CountOf("TestADShowVideo"), 2u);
}

TEST_F(ChannelTest, AnswersArriveThroughTheHostBridgeBetweenFrames) {
    Receiver();
    bool rewarded = false;
    host().QueueAnswer("TestADShowVideo", "callMsg", "finished");
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool ok) { rewarded = ok; });
    EXPECT_FALSE(rewarded);  // never inside the host's own call
    host().DeliverCallbacks();
    EXPECT_TRUE(rewarded);

    host().QueueAnswer("onChannelInfo", "callChannel", R"({"channelName":"test"})");
    Ask();
    host().DeliverCallbacks();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].initChannel, Channel::test);
}

TEST_F(ChannelTest, ScenarioCallsByOperationName) {
    ClientIdeMessage* r = Receiver();
    // The operation is found by its text name, so renaming callChannel on the C++ side alone would
    // not be enough to keep this call working.
    EXPECT_TRUE(r->gameObject()->SendMessage("callChannel", Arg::String(R"({"showMail":true})")));
    EXPECT_TRUE(r->showMail);
}

}  // namespace
}  // namespace sc
