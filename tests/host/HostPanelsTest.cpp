/*
 * Runs the panels and views that depend on the host's settings against a live receiver and the
 * recording host. A panel sends onChannelInfo, the test plays the host by passing text to
 * callChannel, and the panel then opens, stays hidden or hands over to the host. The fixture
 * builds the receiver and a click sound first, which the exit panel uses. Settings stay in the
 * receiver between answers, so the order of answers within a test matters.
 */
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/host/AdShowIcon.h"
#include "game/host/AdShowNotBtnView.h"
#include "game/host/AdShowView.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ExitPanel.h"
#include "game/host/LogoutPanel.h"
#include "game/services/SoundManager.h"
#include "tests/services/ServicesFixture.h"

namespace sc {
namespace {

class PanelsTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        receiver = GameObject::Create("ClientIdeObject")->AddComponent<ClientIdeMessage>();
        GameObject* sound = Sleeping("SoundManager");
        click = GameObject::Create("Click")->AddComponent<AudioSource>();
        // Off so that the play count in the exit test comes from ShowPanel alone.
        click->playOnAwake = false;
        click->clip = AudioClip::FromSamples("click", std::vector<int16_t>(800, 1), 8000);
        sound->AddComponent<SoundManager>()->clickSound = click;
        sound->SetActive(true);
        // Creating the receiver sent onReady; clearing it lets the tests compare whole notice
        // lists.
        host().ClearNotices();
    }
    template <class T>
    T* Panel(const std::string& name) {
        // The component is added while the object is active and the object is hidden afterwards,
        // so a panel seen active later was opened by the code under test.
        GameObject* go = GameObject::Create(name);
        T* p = go->AddComponent<T>();
        go->SetActive(false);
        return p;
    }
    void AnswerChannel(const std::string& text) { receiver->callChannel(text); }

    ClientIdeMessage* receiver = nullptr;
    AudioSource* click = nullptr;
};

TEST_F(PanelsTest, ExitOnOppoHandsTheQuitToTheHost) {
    ExitPanel* exit = Panel<ExitPanel>("ExitPanel");
    exit->ShowPanel();
    EXPECT_EQ(click->playCount(), 1u);
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"onChannelInfo", ""}}));
    AnswerChannel(R"({"channelName":"oppo"})");
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_EQ(Notices().back(), (HostNotice{"ADShowQuit", ""}));
}

TEST_F(PanelsTest, ExitElsewhereShowsThePanelAfterTheCommonNotice) {
    // The order counts: the empty answer comes first and leaves a fresh receiver's settings, in
    // which the channel is not oppo, while {} at the end resets the vivo of the round before.
    for (const std::string answer : {"", R"({"channelName":"vivo"})", "{}"}) {
        SCOPED_TRACE(answer);
        ExitPanel* exit = Panel<ExitPanel>("ExitPanel");
        host().ClearNotices();
        exit->ShowPanel();
        EXPECT_FALSE(exit->gameObject()->activeSelf()) << "nothing before the host answers";
        AnswerChannel(answer);
        EXPECT_TRUE(exit->gameObject()->activeSelf());
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"onChannelInfo", ""}, {"ADShowNative", "101"}}));

        host().ClearNotices();
        exit->HidePanel();
        EXPECT_FALSE(exit->gameObject()->activeSelf());
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowNative", "106"}}));
        exit->ExitGame();
        EXPECT_EQ(Notices().back(), (HostNotice{"ADShowQuit", ""}));
        EXPECT_FALSE(services_.app->QuitRequested()) << "the game does not end itself";
    }
}

TEST_F(PanelsTest, LogoutPanel) {
    LogoutPanel* panel = Panel<LogoutPanel>("LogoutPanel");
    panel->ShowPanel();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    panel->LogoutGame();
    panel->HidePanel();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Unlike the exit panel, this one opens without a channel query, so no onChannelInfo stands in
    // the list.
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"ADShowNative", "101"}, {"onLogout", ""}, {"ADShowNative", "106"}}));
}

TEST_F(PanelsTest, InformationViewFollowsTheSettings) {
    for (const Language language : {Language::English, Language::Chinese}) {
        LanguageManager::mLanguage = language;
        GameObject* view = Sleeping("AdShowView");
        auto make = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            // Children of the view go with it when it is destroyed at the end of the round, before
            // the next language builds its own set.
            go->transform()->SetParent(view->transform(), false);
            return go;
        };
        auto* v = view->AddComponent<AdShowView>();
        v->policyButton = make("Policy")->AddComponent<Button>();
        v->moreButton = make("More")->AddComponent<Button>();
        v->resButton = make("Logout")->AddComponent<Button>();
        v->emailText = make("Mail")->AddComponent<Text>();
        // The four fields are filled in before the view wakes, and the notices are cleared before
        // the frame, so the onChannelInfo in the next check must come from Start.
        view->SetActive(true);
        host().ClearNotices();
        Frame();  // Start asks for the settings
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"onChannelInfo", ""}}));
        EXPECT_TRUE(v->policyButton->gameObject()->activeSelf()) << "as the scene has it until the answer";

        // The flags are mixed, so a button wired to the wrong setting shows: moreGames false hides
        // the second button while ysclBtn true keeps the first. The mail text is filled in even
        // though showMail false hides it.
        AnswerChannel(R"({"ysclBtn":true,"moreGames":false,"showLogout":true,"showMail":false,"mail":"kf@sc.cn"})");
        EXPECT_TRUE(v->policyButton->gameObject()->activeSelf());
        EXPECT_FALSE(v->moreButton->gameObject()->activeSelf());
        EXPECT_TRUE(v->resButton->gameObject()->activeSelf());
        EXPECT_FALSE(v->emailText->gameObject()->activeSelf());
        EXPECT_EQ(v->emailText->text, language == Language::Chinese ? "客服邮箱:kf@sc.cn" : "Email:kf@sc.cn");

        host().ClearNotices();
        v->OnClickPolicyButton();
        v->OnClickMoreButton();
        EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"YinSiZhengCe", ""}, {"ADShowMoreExciting", ""}}));
        Destroy(view);
        Frame();
    }
}

TEST_F(PanelsTest, OnlyTheLaterOfTwoWaitingQueriesIsAnswered) {
    ExitPanel* exit = Panel<ExitPanel>("ExitPanel");
    GameObject* view = Sleeping("AdShowView");
    auto* v = view->AddComponent<AdShowView>();
    v->emailText = GameObject::Create("Mail")->AddComponent<Text>();
    view->SetActive(true);
    Frame();           // the view asks
    exit->ShowPanel();  // the exit panel asks later and replaces the view's handler
    AnswerChannel(R"({"mail":"a@b"})");
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    EXPECT_EQ(v->emailText->text, "");
}

TEST_F(PanelsTest, IconFollowsTheSettingsAtItsStartOnly) {
    // No handler waits here; the receiver keeps the value, and the icon reads it when it starts.
    AnswerChannel(R"({"showAdIcon":true})");
    GameObject* shown = GameObject::Create("Icon");
    shown->AddComponent<AdShowIcon>();
    Frame();
    EXPECT_TRUE(shown->activeSelf());
    AnswerChannel(R"({"showAdIcon":false})");
    Frame();
    EXPECT_TRUE(shown->activeSelf());
    // Created after the change to false, so its start sees the new value, while the first icon
    // stayed as it was.
    GameObject* hidden = GameObject::Create("Icon2");
    hidden->AddComponent<AdShowIcon>();
    Frame();
    EXPECT_FALSE(hidden->activeSelf());
    shown->GetComponent<AdShowIcon>()->ChengeShow(false);
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(PanelsTest, ViewWithoutButtonsAsksForTheIconAd) {
    GameObject::Create("IconView")->AddComponent<AdShowNotBtnView>();
    Frame();
    // The full list is compared, so a channel query from this view would fail the test.
    EXPECT_EQ(Notices(), (std::vector<HostNotice>{{"showIconNavtive", "0_500"}}));
}

}  // namespace
}  // namespace sc
