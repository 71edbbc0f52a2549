#pragma once
// RateUsHandler: now and then asks the player to rate the game. It counts the starts of its scene
// in this run and opens the dialog at a count that depends on the last answer: rate (the store
// page opens), later, or no (a feedback mail to the support address opens). Answer and count live
// in the preference store.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class RateUsHandler : public Component {
public:
    static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
    static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
    static constexpr int RATING_RESPONSE_RATEUS = 1;
    static constexpr int RATING_RESPONSE_LATER = 2;  // also when nothing was answered yet
    static constexpr int RATING_RESPONSE_NO = 3;

    // The count of starts that opens the dialog after each answer.
    static constexpr int kStartsAfterLater = 3;
    static constexpr int kStartsAfterNo = 6;
    static constexpr int kStartsAfterRate = 10;

    Ref<GameObject> RateUsDilog;
    std::string StoreLink;    // the game's page in the application store
    std::string SupportMail;  // receives the feedback mail

    template <class V>
    void Reflect(V& v) {
        v.Field("RateUsDilog", RateUsDilog);
        v.Field("StoreLink", StoreLink);
        v.Field("SupportMail", SupportMail);
        v.Operation("showDilaog", &RateUsHandler::showDilaog);
        v.Operation("HideDilaog", &RateUsHandler::HideDilaog);
        v.Operation("eventHandler", &RateUsHandler::eventHandler);
        v.Operation("SendMail", &RateUsHandler::SendMail);
    }

    void Start() override;
    void showDilaog();
    void HideDilaog();
    // The answer button's tag: "yes", "later" or "no"; anything else is ignored.
    void eventHandler(std::string btnTag);
    // Opens a mail to SupportMail with the prepared subject and an empty body.
    void SendMail();

    // The mail subject: "Feedback :" product "|" identifier "|" platform name.
    static std::string FeedbackSubject();
    // URL-escapes the UTF-8 bytes (lower-case hex, reserved characters escaped), spaces as "%20".
    static std::string MyEscapeURL(const std::string& url);
    // Whether the dialog opens at start number `count` after the answer `response`.
    static bool OpensAt(int response, int count);
};

}  // namespace sc
