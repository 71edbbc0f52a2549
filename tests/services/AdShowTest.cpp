/*
 * Follows requests from the game to the host, where each becomes a notice made of a name and one
 * string. Answers come back through two slots on a ClientIdeReceiver: Action for video results and
 * ActionCh for channel information. The tests play the host's part by calling those slots
 * themselves. The notices are compared in the order sent, and the log is searched for the marker
 * line that goes with a request.
 */
#include <functional>

#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeReceiver.h"
#include "game/services/ClientIdeSystem.h"
#include "tests/services/ServicesFixture.h"

namespace sc {
namespace {

// A receiver of our own: the sender only needs the two slots.
class Slots : public ClientIdeReceiver {
public:
    template <class V>
    void Reflect(V&) {}
};

class AdShowTest : public test::ServicesFixture {
protected:
    // Call this before sending a request whose answer matters. Without a receiver there is no slot
    // to keep the handler in, and the sender only logs a warning, as the last test shows.
    Slots* Receiver() { return GameObject::Create("ClientIdeObject")->AddComponent<Slots>(); }
};

TEST_F(AdShowTest, EachOperationSendsItsNotices) {
    using N = std::vector<HostNotice>;
    // Each row holds a trace name, the operation and the complete list of notices expected from
    // it, in order; AdPause is the row with two. AdQuitFrom needs a lambda because its default
    // argument is lost when the function is stored in a std::function.
    const std::vector<std::tuple<const char*, std::function<void()>, N>> cases = {
        {"AdCom", AdShow::AdCom, N{{"ADShowNative", "101"}}},
        {"AdPause", AdShow::AdPause, N{{"ADShowNative", "101"}, {"TestADInterstitial", ""}}},
        {"AdLoad", AdShow::AdLoad, N{{"ADShowNative", "102"}}},
        {"AdWin", AdShow::AdWin, N{{"TestADShowNative", "103"}}},
        {"AdLost", AdShow::AdLost, N{{"TestADShowNative", "104"}}},
        {"AdLevelChoose", AdShow::AdLevelChoose, N{{"ADShowNative", "105"}}},
        {"AdHome", AdShow::AdHome, N{{"ADShowNative", "106"}}},
        {"AdOther", AdShow::AdOther, N{{"ADShowNative", "107"}}},
        {"AdInGame", AdShow::AdInGame, N{{"ADShowNative", "108"}}},
        {"AdInGamePause", AdShow::AdInGamePause, N{{"ADShowNative", "109"}}},
        {"AdStartToGame", AdShow::AdStartToGame, N{{"ADShowNative", "110"}}},
        {"AdLoadEnd", AdShow::AdLoadEnd, N{{"ADShowNative", "144"}}},
        {"AdQuit", AdShow::AdQuit, N{{"ADShowQuit", ""}}},
        {"AdLogout", AdShow::AdLogout, N{{"onLogout", ""}}},
        {"AdYscl", AdShow::AdYscl, N{{"YinSiZhengCe", ""}}},
        {"AdMore", AdShow::AdMore, N{{"ADShowMoreExciting", ""}}},
        {"AdQuitFrom", [] { AdShow::AdQuitFrom(); }, N{{"onChannelInfo", ""}}},
    };
    for (const auto& [name, op, expected] : cases) {
        SCOPED_TRACE(name);
        // The comparison covers the whole list, so notices of the previous row must go first.
        host().ClearNotices();
        op();
        EXPECT_EQ(Notices(), expected);
    }
}

TEST_F(AdShowTest, AlertSpeaksTheLanguageInForce) {
    // The language is looked up at the moment of the call: the same two texts give the Chinese one
    // now and the English one after the switch.
    LanguageManager::mLanguage = Language::Chinese;
    AdShow::AdAlert("金币不足", "Not enough coins");
    LanguageManager::mLanguage = Language::English;
    AdShow::AdAlert("金币不足", "Not enough coins");
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowAlert", "金币不足"}, {"ADShowAlert", "Not enough coins"}}));
}

TEST_F(AdShowTest, ControlFormsAndTheirMarkerLines) {
    Slots* r = Receiver();
    int answers = 0;
    // The true flag selects the "Test" form of the notice name; the Video request further down
    // leaves it out and goes as "ADShowVideo".
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [&](bool) { ++answers; });
    EXPECT_EQ(Notices().back(), (HostNotice{"TestADShowVideo", "GetCoins"}));
    EXPECT_TRUE(log_->Contains("<color=#005aff> ============== Cell: TestADShowVideo , parame: GetCoins ============ </color>"));
    // The handler is parked in the slot and has not run yet; it runs when the test calls Action
    // below.
    ASSERT_TRUE(r->Action);

    ClientIdeSystem::Control(ClientIde::Quit);
    EXPECT_EQ(Notices().back(), (HostNotice{"ADShowQuit", ""}));
    // The 100 is a telltale. Had this handler replaced the parked one, answers would end at 100; a
    // result of 1 shows that neither this request nor the quit before it touched the video slot.
    ClientIdeSystem::Control(ClientIde::Native, "101", [&](bool) { answers += 100; });  // not a video: ignored
    r->Action(true);
    EXPECT_EQ(answers, 1);

    ClientIdeSystem::Control(ClientIde::Native, true);
    ClientIdeSystem::Control(ClientIde::Native, "7", false);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelHandler([](ChannelObj) {}));
    ClientIdeSystem::Control(ClientIde::ChannelInfo, "p", ClientIdeSystem::ChannelHandler([](ChannelObj) {}));
    ClientIdeSystem::Control(ClientIde::Video, "Unlock", ClientIdeSystem::ResultHandler{});
    const auto all = Notices();
    // Eight notices have been sent by now; the last five belong to the five calls just above.
    const std::vector<HostNotice> tail(all.end() - 5, all.end());
    EXPECT_EQ(tail, (std::vector<HostNotice>{{"TestADShowNative", ""}, {"ADShowNative", "7"}, {"onChannelInfo", ""},
                                             {"onChannelInfo", "p"}, {"ADShowVideo", "Unlock"}}));
    EXPECT_TRUE(log_->Contains("<color=#fbff00> ============== Cell: onChannelInfo , parame: p ============ </color>"));
    EXPECT_TRUE(r->ActionCh);
    EXPECT_FALSE(r->Action);  // a video request without a handler empties the slot
}

TEST_F(AdShowTest, AQuitFromOppoRunsTheHostsQuitAndElseTheAction) {
    Slots* r = Receiver();
    int shown = 0;
    // This only asks for the channel information. Whether to quit through the host or run the
    // action is decided when the answer arrives in ActionCh.
    AdShow::AdQuitFrom([&] { ++shown; });
    r->ActionCh(ChannelObj(Channel::oppo, Platform::Android, "", false, false, false, false, false));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Notices().back(), (HostNotice{"ADShowQuit", ""}));
    AdShow::AdQuitFrom([&] { ++shown; });
    // A default ChannelObj names no channel with a quit of its own, so the caller's action runs
    // and no host quit is needed.
    r->ActionCh(ChannelObj{});
    EXPECT_EQ(shown, 1);
}

TEST_F(AdShowTest, AFailingHostCallIsTheSendersError) {
    // The host's error must pass through AdQuit to its caller. The failed attempt still counts,
    // and a count of one also shows that it is not retried.
    host().FailOn("ADShowQuit", "no such method");
    EXPECT_THROW(AdShow::AdQuit(), HostCallError);
    EXPECT_EQ(host().CountOf("ADShowQuit"), 1u);
}

TEST_F(AdShowTest, WithoutAReceiverTheNoticeStillGoesAndTheLogSaysSo) {
    ClientIdeSystem::Control(ClientIde::Video, "GetCoins", true, [](bool) {});
    EXPECT_EQ(host().CountOf("TestADShowVideo"), 1u);
    bool warned = false;
    // Level and text must match on the same line; once found, warned stays true for the rest of
    // the loop.
    for (const auto& l : log_->Lines()) warned = warned || (l.level == LogLevel::Warning && l.text.find("will be lost") != std::string::npos);
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace sc
