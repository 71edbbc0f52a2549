// The consent dialog: shown until accepted, the acceptance kept in the save file across starts,
// a refusal only for this visit, and the two documents opened in the browser.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/menus/ConsentHandler.h"
#include "tests/menus_startup/StartupFixture.h"

namespace sc {
namespace {

constexpr const char* kPrivacy = "https://policy.example/privacy";
constexpr const char* kTerms = "https://policy.example/terms";

class Consent : public test::StartupFixture {
protected:
    // One start of the consent's scene: a holder with the default record, the handler with its
    // dialog as first child (and a second child that is not the dialog); Start has run.
    ConsentHandler* Start(const std::string& privacy = kPrivacy, const std::string& terms = kTerms) {
        Holder();
        GameObject* go = Sleeping("Consent");
        auto* c = go->AddComponent<ConsentHandler>();
        c->PrivacyPolicyLink = privacy;
        c->TermConditionsLink = terms;
        for (const char* name : {"Dialog", "Other"}) {
            GameObject* child = GameObject::Create(name);
            child->transform()->SetParent(go->transform(), false);
            child->SetActive(std::string(name) == "Dialog" ? false : true);
        }
        go->SetActive(true);
        Frame();
        return c;
    }
    // Leaves the scene as the application would at its end: everything goes, the file stays.
    void Restart() { game_.Restart(); }
    bool Shown(ConsentHandler* c) { return c->dilog && c->dilog->activeSelf(); }
    const std::vector<std::string>& Opened() { return services_.opener->Opened(); }
};

TEST_F(Consent, ANewRecordShowsTheFirstChildAsTheDialog) {
    ConsentHandler* c = Start();
    ASSERT_TRUE(c->dilog);
    EXPECT_EQ(c->dilog->name, "Dialog");
    EXPECT_TRUE(Shown(c));
    EXPECT_TRUE(c->transform()->GetChild(1)->gameObject()->activeSelf()) << "only the dialog is touched";
}

TEST_F(Consent, AcceptedIsSavedAndNeverAskedAgainAlsoAfterARestart) {
    ConsentHandler* c = Start();
    c->Yes();
    EXPECT_FALSE(Shown(c));
    ASSERT_TRUE(SavedRecord());
    EXPECT_TRUE(SavedRecord()->isConsentAccept);
    EXPECT_TRUE(DataHandler::Instance()->Data.isConsentAccept);

    Restart();
    c = Start();
    EXPECT_FALSE(Shown(c));
    EXPECT_TRUE(SavedRecord()->isConsentAccept) << "the start-up default record does not overwrite the answer";
}

TEST_F(Consent, RefusedOnlyForThisVisit) {
    ConsentHandler* c = Start();
    c->No();
    EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(SavedRecord()->isConsentAccept);

    Destroy(c->gameObject());
    Frame();
    c = Start();
    EXPECT_TRUE(Shown(c)) << "the next start of the scene asks again";
}

TEST_F(Consent, AcceptingKeepsWhatOthersSavedMeanwhile) {
    ConsentHandler* c = Start();
    GameData changed = *SavedRecord();
    changed.coins = 777;
    ASSERT_TRUE(SaveLoadManager::SaveDate(changed));
    c->Yes();
    EXPECT_EQ(SavedRecord()->coins, 777) << "Yes reads the file before it writes";
    EXPECT_TRUE(SavedRecord()->isConsentAccept);
}

TEST_F(Consent, TheDocumentsOpenInTheBrowser) {
    ConsentHandler* c = Start();
    c->openPrivacyPolicy();
    c->openTermPolicy();
    EXPECT_EQ(Opened(), (std::vector<std::string>{kPrivacy, kTerms}));
    EXPECT_TRUE(Shown(c)) << "reading the documents does not answer";
}

TEST_F(Consent, AnEmptyPrivacyLinkFallsBackTheTermsLinkDoesNot) {
    ConsentHandler* c = Start("", "");
    EXPECT_EQ(c->PrivacyPolicyLink, ConsentHandler::kDefaultPrivacyPolicyLink);
    c->openPrivacyPolicy();
    c->openTermPolicy();
    EXPECT_EQ(Opened(), (std::vector<std::string>{ConsentHandler::kDefaultPrivacyPolicyLink, ""}));
}

TEST_F(Consent, AFallbackSetInTheSceneIsTheOneUsed) {
    Holder();
    GameObject* go = Sleeping("Consent");
    auto* c = go->AddComponent<ConsentHandler>();
    c->TempPrivacyPolicyLink = "https://other.example/p";
    GameObject::Create("Dialog")->transform()->SetParent(go->transform(), false);
    go->SetActive(true);
    Frame();
    c->openPrivacyPolicy();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://other.example/p"});
}

TEST_F(Consent, WithoutChildrenThereIsNoDialogToShow) {
    Holder();
    GameObject* go = Sleeping("Consent");
    auto* c = go->AddComponent<ConsentHandler>();
    go->SetActive(true);
    Frame();
    EXPECT_FALSE(c->dilog);
    c->No();
    c->Yes();
    EXPECT_TRUE(SavedRecord()->isConsentAccept);
}

}  // namespace
}  // namespace sc
