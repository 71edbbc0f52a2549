// The rate-us dialog: when it opens after each answer, the per-run counter, what each answer
// stores and opens, and the feedback mail's address.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/menus/RateUsHandler.h"
#include "tests/menus_startup/StartupFixture.h"

namespace sc {
namespace {

// Runs the rate-us handler through repeated scene starts and checks when its dialog opens, what
// each answer stores and which address it opens. StartScene() replaces the handler and runs one
// frame, which counts one start in the preferences; the stored answer decides how many starts the
// next dialog takes. The count belongs to a run, marked by GameManager's IsGameStart, so Restart()
// makes it begin again while stored answers stay. The last tests check the mail subject, its
// escaping and the stored keys without counting starts.
constexpr const char* kStore = "https://store.example/sirencity";
constexpr const char* kMail = "help@sirencity.example";

class RateUs : public test::StartupFixture {
protected:
    // One start of the menu scene with the rate-us handler; returns whether the dialog opened.
    // The handler stays until the next start.
    bool StartScene() {
        if (handler) {
            Destroy(handler->gameObject());
            // The old handler has to be gone before the new one starts, so that one start is
            // counted once.
            Frame();
        }
        GameObject* go = Sleeping("RateUs");
        handler = go->AddComponent<RateUsHandler>();
        handler->StoreLink = kStore;
        handler->SupportMail = kMail;
        GameObject* dialog = GameObject::Create("Dialog");
        dialog->transform()->SetParent(go->transform(), false);
        handler->RateUsDilog = dialog;
        go->SetActive(true);
        Frame();
        return Shown();
    }
    bool Shown() { return handler->RateUsDilog->activeSelf(); }
    // Start numbers (from 1) at which the dialog opened.
    std::vector<int> OpenedAt(int starts) {
        std::vector<int> at;
        // Numbers the starts from this call on, not from the beginning of the run.
        for (int i = 1; i <= starts; ++i)
            if (StartScene()) at.push_back(i);
        return at;
    }
    PrefsStore& prefs() { return *services_.prefs; }
    // The application starts again: the old run's handler went with its engine.
    void Restart() {
        // The pointer has to be dropped, or the next StartScene() would destroy an object of the
        // engine that is gone.
        handler = nullptr;
        game_.Restart();
    }
    const std::vector<std::string>& Opened() { return services_.opener->Opened(); }

    RateUsHandler* handler = nullptr;
};

TEST_F(RateUs, OpensAtTheStartCountOfTheLastAnswer) {
    struct Case {
        const char* name;
        int stored;  // 0: nothing stored yet
        // The count goes back to 0 when the dialog opens, so the openings are multiples: every 3
        // starts with no answer or later, 6 after no, 10 after rated. Any other stored number,
        // such as 7, never opens it.
        std::vector<int> opens;
    };
    const Case cases[] = {
        {"new installation", 0, {3, 6, 9, 12, 15, 18, 21}},
        {"later", 2, {3, 6, 9, 12, 15, 18, 21}},
        {"no", 3, {6, 12, 18}},
        {"rated", 1, {10, 20}},
        {"unknown answer", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().DeleteAll();
        // A new run for each case, so that starts counted in the case before do not carry over.
        Restart();
        if (c.stored) prefs().SetInt("RATING_RESPONSE", c.stored);
        EXPECT_EQ(OpenedAt(21), c.opens);
    }
}

TEST_F(RateUs, TheCounterStartsAfreshInEveryRun) {
    EXPECT_EQ(OpenedAt(2), std::vector<int>{});
    EXPECT_EQ(prefs().GetInt("NO_OF_TIMES_PLAYED"), 2);
    EXPECT_TRUE(GameManager::Instance()->IsGameStart);

    Restart();  // the application starts again
    EXPECT_EQ(OpenedAt(2), std::vector<int>{});
    // Again 2 and not 4: a count carried over would have reached 3 and opened the dialog on the
    // first start of this run.
    EXPECT_EQ(prefs().GetInt("NO_OF_TIMES_PLAYED"), 2);
    EXPECT_FALSE(prefs().HasKey("RATING_RESPONSE")) << "no answer is stored by merely counting";
}

TEST_F(RateUs, ShowingTheDialogResetsTheCount) {
    EXPECT_EQ(OpenedAt(3), std::vector<int>{3});
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().GetInt("NO_OF_TIMES_PLAYED", -1), 0);
}

TEST_F(RateUs, EachAnswerIsStoredAndClosesTheDialog) {
    struct Case {
        const char* tag;
        int stored;
        std::vector<std::string> opened;
    };
    // The subject is escaped with lower-case hex digits, and the body is left empty for the player
    // to fill.
    const std::string mail =
        std::string("mailto:") + kMail + "?subject=Feedback%20%3aSiren%20City%7ccom.sirencity.game%7cLinuxPlayer&body=";
    const Case cases[] = {
        {"yes", 1, {kStore}},
        {"later", 2, {}},
        {"no", 3, {mail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        prefs().DeleteAll();
        services_.opener->Clear();
        Restart();
        // With nothing stored the dialog opens on the third start, which gives each answer an open
        // dialog to close.
        OpenedAt(3);
        ASSERT_TRUE(Shown());
        handler->eventHandler(c.tag);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(prefs().GetInt("RATING_RESPONSE", -1), c.stored);
        EXPECT_EQ(Opened(), c.opened);
    }
}

TEST_F(RateUs, AnUnknownTagChangesNothing) {
    prefs().SetInt("RATING_RESPONSE", 3);
    handler = nullptr;
    // Marks the run as already begun, so Start goes on from the stored 5 instead of counting
    // afresh. This start is the sixth, which is what the stored no asks for.
    GameManager::Instance()->IsGameStart = true;
    prefs().SetInt("NO_OF_TIMES_PLAYED", 5);
    ASSERT_TRUE(StartScene());
    // Tags must match exactly: other capitals or a trailing blank are no answer and leave the
    // dialog open.
    for (const char* tag : {"", "Yes", "NO", "rate", "later "}) {
        handler->eventHandler(tag);
        EXPECT_TRUE(Shown()) << tag;
    }
    EXPECT_EQ(prefs().GetInt("RATING_RESPONSE"), 3);
    EXPECT_TRUE(Opened().empty());
}

// The mail application may take the player away for good: the answer is kept first.
TEST_F(RateUs, NoIsStoredBeforeTheMailOpens) {
    struct PrefsReadingOpener : UrlOpener {
        bool Open(const std::string& address) override {
            // Reads the answer at the very moment the address opens: 3 means it was stored first,
            // -1 that nothing was stored yet, and 0 that no address was opened.
            seen = prefs->GetInt("RATING_RESPONSE", -1);
            this->address = address;
            return true;
        }
        PrefsStore* prefs = nullptr;
        int seen = 0;
        std::string address;
    };
    auto opener = std::make_shared<PrefsReadingOpener>();
    opener->prefs = services_.prefs.get();
    Services s = services_.AsServices();
    s.opener = opener;
    // Installed before the handler answers, so that the mail goes to this opener; the other
    // services stay the same.
    ActiveServices::Install(s);
    StartScene();
    handler->eventHandler("no");
    EXPECT_EQ(opener->seen, 3);
    EXPECT_TRUE(opener->address.starts_with("mailto:"));
    // Written to the prefs file too, not only held in memory.
    FilePrefsStore reread(services_.prefs->FilePath());
    EXPECT_EQ(reread.GetInt("RATING_RESPONSE", -1), 3);
}

TEST_F(RateUs, FeedbackSubjectNamesTheProductIdentifierAndPlatform) {
    services_.app->SetPlatform(PlatformKind::Android);
    // The plus sign has to become %2b, since a bare one can be read as a blank.
    services_.app->SetProductName("Siren City+");
    services_.app->SetIdentifier("com.example.siren");
    EXPECT_EQ(RateUsHandler::FeedbackSubject(), "Feedback :Siren City+|com.example.siren|Android");
    StartScene();
    handler->SendMail();
    EXPECT_EQ(Opened(), std::vector<std::string>{std::string("mailto:") + kMail +
                                                 "?subject=Feedback%20%3aSiren%20City%2b%7ccom.example.siren%7cAndroid"
                                                 "&body="});
}

TEST(RateUsEscape, EscapesAsTheMailAddressNeeds) {
    struct Case {
        std::string in, out;
    };
    // Letters, digits and -_.~()* stay as they are, and a blank becomes %20. Anything else is
    // escaped byte by byte, so a Chinese character of three UTF-8 bytes gives three escapes.
    const Case cases[] = {
        {"", ""},
        {"Siren City", "Siren%20City"},
        {"a+b", "a%2bb"},
        {"  ", "%20%20"},
        {"AZaz09-_.~()*", "AZaz09-_.~()*"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"line\nbreak\ttab", "line%0abreak%09tab"},
        {"\x7f", "%7f"},
        {"警笛", "%e8%ad%a6%e7%ac%9b"},
        {"Feedback :Siren City|com.sirencity.game|Android",
         "Feedback%20%3aSiren%20City%7ccom.sirencity.game%7cAndroid"},
    };
    for (const Case& c : cases) EXPECT_EQ(RateUsHandler::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(RateUsKeys, PreferenceKeysAndAnswers) {
    // These keys and numbers are what players' preferences already hold; changing one would lose
    // or misread a stored answer.
    EXPECT_STREQ(RateUsHandler::PREF_RATING_RESPONSE, "RATING_RESPONSE");
    EXPECT_STREQ(RateUsHandler::PREF_NO_OF_TIMES_PLAYED, "NO_OF_TIMES_PLAYED");
    EXPECT_EQ(RateUsHandler::RATING_RESPONSE_RATEUS, 1);
    EXPECT_EQ(RateUsHandler::RATING_RESPONSE_LATER, 2);
    EXPECT_EQ(RateUsHandler::RATING_RESPONSE_NO, 3);
}

}  // namespace
}  // namespace sc
