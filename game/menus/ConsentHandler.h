#pragma once
// ConsentHandler: asks the player to accept the privacy policy and the terms until they do. The
// two documents open in the system's browser; an acceptance is kept in the saved game, a refusal
// only closes the dialog until its scene starts again. While the dialog waits for an answer the
// loading screen does not move on (Waiting), so the question is never taken away unanswered.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class ConsentHandler : public Component {
public:
    // Used when the scene leaves PrivacyPolicyLink empty.
    static constexpr const char* kDefaultPrivacyPolicyLink = "https://www.sirencity.example/privacy-policy.html";

    std::string PrivacyPolicyLink;
    std::string TempPrivacyPolicyLink = kDefaultPrivacyPolicyLink;
    std::string TermConditionsLink;
    Ref<GameObject> dilog;  // taken at start: the first child of this object

    template <class V>
    void Reflect(V& v) {
        v.Field("PrivacyPolicyLink", PrivacyPolicyLink);
        v.Field("TempPrivacyPolicyLink", TempPrivacyPolicyLink);
        v.Field("TermConditionsLink", TermConditionsLink);
        v.Field("dilog", dilog);
        v.Operation("openPrivacyPolicy", &ConsentHandler::openPrivacyPolicy);
        v.Operation("openTermPolicy", &ConsentHandler::openTermPolicy);
        v.Operation("Yes", &ConsentHandler::Yes);
        v.Operation("No", &ConsentHandler::No);
    }

    void Start() override;
    void openPrivacyPolicy();
    void openTermPolicy();
    // Accepted: saved at once, never asked again.
    void Yes();
    // Refused for now: nothing is saved.
    void No();
    // True while the dialog is up, waiting for Yes or No.
    bool Waiting() const;

private:
    void ShowDialog(bool on);
};

}  // namespace sc
