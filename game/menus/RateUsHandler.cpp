/*
 * Counts scene starts in the preference store and opens the dialog when the count matches the
 * threshold that goes with the last stored answer. A button press arrives in eventHandler, which
 * stores the new answer, hides the dialog and, for yes or no, hands an address to the system.
 * Count and answer are saved at each write, and the count returns to 0 whenever the dialog opens.
 */
#include "game/menus/RateUsHandler.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/PrefsStore.h"
#include "game/menus/StartupSupport.h"
#include "game/state/GameManager.h"

namespace sc {
namespace {
constexpr const char* kWho = "RateUsHandler";

// Without a store the write is dropped; startup::Prefs has logged the reason by then.
void Store(PrefsStore* prefs, const char* key, int value) {
    if (!prefs) return;
    prefs->SetInt(key, value);
    prefs->Save();
}
}  // namespace

// The test is for equality, so a count already past the threshold opens nothing, and neither does
// an unknown response.
bool RateUsHandler::OpensAt(int response, int count) {
    switch (response) {
        case RATING_RESPONSE_LATER:
            return count == kStartsAfterLater;
        case RATING_RESPONSE_NO:
            return count == kStartsAfterNo;
        case RATING_RESPONSE_RATEUS:
            return count == kStartsAfterRate;
        default:
            return false;
    }
}

void RateUsHandler::Start() {
    HideDilaog();
    PrefsStore* prefs = startup::Prefs(kWho);
    GameManager* gm = GameManager::Instance();
    // The count starts afresh in every run of the application.
    if (!gm->IsGameStart) {
        gm->IsGameStart = true;
        Store(prefs, PREF_NO_OF_TIMES_PLAYED, 0);
    }
    if (!prefs) return;
    // With the answer "later", the first start stores 1, the second 2 and the third 3, which
    // equals kStartsAfterLater: the dialog opens and the count is stored as 0.
    int count = prefs->GetInt(PREF_NO_OF_TIMES_PLAYED, 0) + 1;
    Store(prefs, PREF_NO_OF_TIMES_PLAYED, count);
    int response = prefs->GetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    if (OpensAt(response, count)) {
        showDilaog();
        // Reset on opening rather than on answering, so a dialog left unanswered also waits for a
        // full round of starts.
        Store(prefs, PREF_NO_OF_TIMES_PLAYED, 0);
    }
}

void RateUsHandler::showDilaog() {
    if (GameObject* g = RateUsDilog.Get()) g->SetActive(true);
}

void RateUsHandler::HideDilaog() {
    if (GameObject* g = RateUsDilog.Get()) g->SetActive(false);
}

void RateUsHandler::eventHandler(std::string btnTag) {
    if (btnTag == "no") {
        Store(startup::Prefs(kWho), PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
        HideDilaog();
        SendMail();
    } else if (btnTag == "yes") {
        Store(startup::Prefs(kWho), PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
        startup::OpenAddress(StoreLink, kWho);
        HideDilaog();
    } else if (btnTag == "later") {
        Store(startup::Prefs(kWho), PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
        HideDilaog();
    }
}

std::string RateUsHandler::FeedbackSubject() {
    std::string subject = "Feedback :";
    if (AppInfo* app = startup::App(kWho))
        subject += app->ProductName() + "|" + app->Identifier() + "|" + std::string(app->PlatformName());
    return subject;
}

void RateUsHandler::SendMail() {
    std::string subject = MyEscapeURL(FeedbackSubject());
    std::string body = MyEscapeURL("");
    startup::OpenAddress("mailto:" + SupportMail + "?subject=" + subject + "&body=" + body, kWho);
}

// Works in two passes: "a b+c" becomes "a+b%2bc" and then "a%20b%2bc".
std::string RateUsHandler::MyEscapeURL(const std::string& url) {
    static constexpr const char* kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr const char* kHex = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(url.size() * 3);
    // The bytes must be unsigned: as negative chars, UTF-8 bytes above 0x7F would index kHex out
    // of range.
    for (unsigned char c : url) {
        if (c == ' ') {
            escaped += '+';
        } else if (c < 0x20 || c > 0x7E || std::strchr(kReserved, c) != nullptr) {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        } else {
            escaped += static_cast<char>(c);
        }
    }
    // The escaper writes spaces as "+"; mail programs want "%20". A "+" of the input is "%2b" by now.
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

}  // namespace sc
