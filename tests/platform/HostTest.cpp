/*
 * Checks the two-way traffic between the game and its host. Notices go out through Call, and
 * answers come back through a queue that DeliverCallbacks empties into the registered sink, so an
 * answer never runs inside the call that caused it. RecordingHost replays scripted answers and
 * failures, and the HostBridge tests use it to check the queue itself. DesktopHost turns notices
 * into offers, alerts, settings answers and a quit request, and its tests share one fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/DesktopHost.h"
#include "engine/platform/RecordingHost.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

using test::LogCatcher;

// Collects delivered answers so that a test can compare them in order.
struct Received {
    std::vector<HostCallback> calls;
    HostBridge::CallbackSink Sink() {
        // The sink holds a pointer to this object, so the object must stay alive and in place for
        // as long as the host may deliver.
        return [this](std::string method, std::string text) { calls.push_back({std::move(method), std::move(text)}); };
    }
};

TEST(RecordingHostTest, RecordsNoticesInTheOrderSent) {
    RecordingHost host;
    host.Call("ADShowNative", "101");
    host.Call("TestADInterstitial", "");
    host.Call("TestADShowVideo", "GetCoins");
    host.Call("ADShowNative", "101");
    EXPECT_EQ(host.Notices(), (std::vector<HostNotice>{{"ADShowNative", "101"},
                                                       {"TestADInterstitial", ""},
                                                       {"TestADShowVideo", "GetCoins"},
                                                       {"ADShowNative", "101"}}));
    EXPECT_EQ(host.CountOf("ADShowNative"), 2u);
    host.ClearNotices();
    EXPECT_TRUE(host.Notices().empty());
}

// Scripted answers are queued per notice name and each Call uses up one. The first TestADShowVideo
// takes callFail, the second takes callMsg, and a third finds nothing left.
TEST(RecordingHostTest, QueuedAnswersArriveOnlyBetweenFramesAndInOrder) {
    RecordingHost host;
    Received received;
    host.SetCallbackSink(received.Sink());
    host.QueueAnswer("TestADShowVideo", "callFail", "closed early");
    host.QueueAnswer("TestADShowVideo", "callMsg", "ok");
    host.QueueAnswer("onChannelInfo", "callChannel", "{\"channelName\":\"oppo\"}");

    host.Call("TestADShowVideo", "GetCoins");
    host.Call("onChannelInfo", "");
    EXPECT_TRUE(received.calls.empty()) << "answers must not arrive inside the call";
    EXPECT_EQ(host.DeliverCallbacks(), 2u);
    // The order is that of the calls, not of the QueueAnswer lines: callMsg was queued before
    // callChannel but still waits for the second video request.
    EXPECT_EQ(received.calls, (std::vector<HostCallback>{{"callFail", "closed early"},
                                                         {"callChannel", "{\"channelName\":\"oppo\"}"}}));

    host.Call("ADShowNative", "101");  // no answer queued for it
    host.Call("TestADShowVideo", "Unlock");
    host.DeliverCallbacks();
    EXPECT_EQ(received.calls.back(), (HostCallback{"callMsg", "ok"}));
    EXPECT_EQ(host.QueuedAnswerCount(), 0u);
    host.Call("TestADShowVideo", "Unlock");
    EXPECT_EQ(host.DeliverCallbacks(), 0u);
}

TEST(RecordingHostTest, AFailingNoticeIsRecordedAndThrows) {
    RecordingHost host;
    host.FailOn("YinSiZhengCe", "no such method on the activity");
    EXPECT_THROW(host.Call("YinSiZhengCe", ""), HostCallError);
    // The notice is recorded before the exception leaves Call, so a test can still see that the
    // attempt was made.
    EXPECT_EQ(host.CountOf("YinSiZhengCe"), 1u);
    host.ClearFailures();
    EXPECT_NO_THROW(host.Call("YinSiZhengCe", ""));
}

// A delivery handles just the answers that were waiting when it began. Otherwise a handler that
// asks again on each answer could keep a single delivery running without end.
TEST(HostBridgeTest, AnswersPostedWhileDeliveringWaitForTheNextDelivery) {
    RecordingHost host;
    std::vector<std::string> seen;
    host.SetCallbackSink([&](std::string method, std::string text) {
        seen.push_back(method + ":" + text);
        if (text == "first") host.PostCallback("callMsg", "second");  // a handler asking again
    });
    host.PostCallback("callMsg", "first");
    EXPECT_EQ(host.DeliverCallbacks(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"callMsg:first"}));
    EXPECT_EQ(host.DeliverCallbacks(), 1u);
    EXPECT_EQ(seen.back(), "callMsg:second");
}

TEST(HostBridgeTest, WithoutAReceiverAnswersAreDroppedWithAWarning) {
    RecordingHost host;
    LogCatcher log;
    host.PostCallback("callMsg", "ok");
    // The return value counts answers that reached a receiver. The dropped one is also gone from
    // the queue, so a sink set later would not get it.
    EXPECT_EQ(host.DeliverCallbacks(), 0u);
    EXPECT_TRUE(host.PendingCallbacks().empty());
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "callMsg dropped"));
}

TEST(HostBridgeTest, AThrowingReceiverDoesNotStopLaterAnswers) {
    RecordingHost host;
    std::vector<std::string> seen;
    host.SetCallbackSink([&](std::string method, std::string text) {
        if (method == "callChannel") throw std::runtime_error("garbled settings");
        seen.push_back(text);
    });
    LogCatcher log;
    host.PostCallback("callChannel", "{");
    host.PostCallback("callMsg", "ok");
    // Two answers were posted, but the one whose receiver threw is not counted. Its exception is
    // caught and logged, and the loop goes on to the next answer.
    EXPECT_EQ(host.DeliverCallbacks(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "host callback callChannel failed: garbled settings"));
}

// PostCallbackTo needs an exact match with the name given to SetCallbackSink, while PostCallback
// goes to whichever sink is set. Of the four answers here two match, and each of the others leaves
// a warning that quotes the unknown name.
TEST(HostBridgeTest, AnswersAddressedByNameReachOnlyTheReceiverOfThatName) {
    RecordingHost host;
    Received received;
    LogCatcher log;
    host.SetCallbackSink(received.Sink(), "ClientIdeObject");
    host.PostCallbackTo("ClientIdeObject", "callMsg", "to us");
    host.PostCallbackTo("Other", "callMsg", "to another");
    host.PostCallbackTo("", "callFail", "to nobody");
    host.PostCallback("callChannel", "to whoever listens");
    EXPECT_EQ(host.DeliverCallbacks(), 2u);
    EXPECT_EQ(received.calls, (std::vector<HostCallback>{{"callMsg", "to us"}, {"callChannel", "to whoever listens"}}));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "host callback callMsg dropped: no receiver is called \"Other\""));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "host callback callFail dropped: no receiver is called \"\""));

    host.SetCallbackSink(received.Sink());  // nameless: takes no addressed answer, not even one to ""
    host.PostCallbackTo("", "callMsg", "to the nameless");
    EXPECT_EQ(host.DeliverCallbacks(), 0u);
}

// Control characters are written as escapes, so text from the host cannot start a new log line or
// send terminal codes. Printable Chinese passes unchanged.
TEST(HostBridgeTest, LogTextKeepsOutsideTextOnOneLine) {
    // The first Chinese character takes three bytes in UTF-8 and begins at the last byte allowed
    // by the limit. The cut has to fall before it, since half a character would be invalid text.
    // The byte count in the suffix is that of the full text, here the limit plus 5.
    const std::string longChinese = std::string(HostBridge::kLogTextLimit - 1, 'a') + "中文";  // the limit cuts 中
    // The explicit length 8 in the third row keeps the NUL byte, where a plain literal would end
    // at "nul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain 中文 text", "plain 中文 text"},
        {"two\nlines\r\tand\x1b[31mred", "two\\nlines\\r\\tand\\x1b[31mred"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"del\x7f", "del\\x7f"},
        {longChinese, std::string(HostBridge::kLogTextLimit - 1, 'a') + "… (" + std::to_string(longChinese.size()) + " bytes)"},
    };
    for (const auto& [text, logged] : cases) EXPECT_EQ(HostBridge::LogText(text), logged);
}

// The member order matters: the host is built from folder and app, so both must be declared before
// it. Destruction runs in reverse, so the host is gone before its folder is removed.
class DesktopHostTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::shared_ptr<AppInfo> app = std::make_shared<AppInfo>();
    DesktopHost host{folder.Path() / "channel.json", app};
    Received received;
    void SetUp() override { host.SetCallbackSink(received.Sink()); }
};

TEST_F(DesktopHostTest, AVideoRequestBecomesAnOfferThePlayerAnswers) {
    host.Call("TestADShowVideo", "GetCoins");
    ASSERT_TRUE(host.PendingOffer());
    EXPECT_EQ(host.PendingOffer()->parameter, "GetCoins");
    // Ids are copied out because the next request replaces the pending offer.
    const int first = host.PendingOffer()->id;

    host.Call("TestADShowVideo", "Unlock");  // a newer request replaces the offer
    const int second = host.PendingOffer()->id;
    EXPECT_NE(first, second);
    // The id of a replaced offer is refused, so a late click on an old dialog cannot answer the
    // new request.
    EXPECT_FALSE(host.AnswerOffer(first, true));
    EXPECT_TRUE(host.AnswerOffer(second, true));
    EXPECT_FALSE(host.PendingOffer());
    EXPECT_FALSE(host.AnswerOffer(second, true)) << "an offer is answered once";

    // ADShowVideo creates an offer just as TestADShowVideo does.
    host.Call("ADShowVideo", "GetCoins");
    EXPECT_TRUE(host.AnswerOffer(host.PendingOffer()->id, false));
    host.DeliverCallbacks();
    // Three requests give two answers, since the replaced one gets none. Accepting sends callMsg
    // with some text, and declining sends callFail.
    ASSERT_EQ(received.calls.size(), 2u);
    EXPECT_EQ(received.calls[0].method, "callMsg");
    EXPECT_FALSE(received.calls[0].text.empty());
    EXPECT_EQ(received.calls[1].method, "callFail");
}

// The file is read at each Call, not at delivery and not once at start. The first query therefore
// stays empty although the file exists by the time both answers are delivered. The JSON is sent on
// without its spaces and line break.
TEST_F(DesktopHostTest, ChannelQueriesAreAnsweredFromTheSettingsFile) {
    host.Call("onChannelInfo", "");
    test::WriteText(folder.Path() / "channel.json", "{ \"channelName\": \"oppo\",\n \"showAdIcon\": true }\n");
    host.Call("onChannelInfo", "");
    host.DeliverCallbacks();
    ASSERT_EQ(received.calls.size(), 2u);
    EXPECT_EQ(received.calls[0], (HostCallback{"callChannel", ""})) << "no file: the game's defaults";
    EXPECT_EQ(received.calls[1], (HostCallback{"callChannel", "{\"channelName\":\"oppo\",\"showAdIcon\":true}"}));
}

TEST_F(DesktopHostTest, ABrokenSettingsFileIsReportedAndAnsweredWithDefaults) {
    LogCatcher log;
    // The first text is cut off, while the other two are valid JSON whose top level is not an
    // object. Each of the three queries gives one error line and an empty answer, so the game
    // still hears back.
    for (const char* text : {"{ \"channelName\": ", "[\"oppo\"]", "\"oppo\""}) {
        test::WriteText(folder.Path() / "channel.json", text);
        host.Call("onChannelInfo", "");
    }
    host.DeliverCallbacks();
    ASSERT_EQ(received.calls.size(), 3u);
    for (const HostCallback& c : received.calls) EXPECT_EQ(c, (HostCallback{"callChannel", ""}));
    EXPECT_EQ(log.Count(PlatformLogLevel::Error), 3u);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "not a JSON object"));
}

TEST_F(DesktopHostTest, AlertsWaitToBeShownAndQuitClosesTheGame) {
    host.Call("ADShowAlert", "获得2500金币");
    host.Call("ADShowNative", "101");
    ASSERT_EQ(host.Alerts().size(), 1u);
    EXPECT_EQ(host.Alerts().front().text, "获得2500金币");
    EXPECT_TRUE(host.DismissAlert(host.Alerts().front().id));
    EXPECT_TRUE(host.Alerts().empty());
    // Twenty alerts exceed the limit. The list stays at kMaxAlerts and the newest one, "19", is
    // kept at the back.
    for (int i = 0; i < 20; ++i) host.Call("ADShowAlert", std::to_string(i));
    EXPECT_EQ(host.Alerts().size(), DesktopHost::kMaxAlerts);
    EXPECT_EQ(host.Alerts().back().text, "19");

    EXPECT_FALSE(app->QuitRequested());
    // Quitting sets a flag in the shared AppInfo, which the test reads through its own pointer.
    host.Call("ADShowQuit", "");
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(host.Notices().back(), (HostNotice{"ADShowQuit", ""}));
}

TEST_F(DesktopHostTest, KeepsABoundedRecordOfNotices) {
    for (std::size_t i = 0; i < DesktopHost::kNoticeHistory + 10; ++i) host.Call("ADShowNative", std::to_string(i));
    EXPECT_EQ(host.Notices().size(), DesktopHost::kNoticeHistory);
    // Ten notices more than the history holds were sent, numbered from 0, so "0" to "9" have been
    // pushed out and "10" is the oldest left.
    EXPECT_EQ(host.Notices().front().parameter, "10");
}

}  // namespace
}  // namespace sc
