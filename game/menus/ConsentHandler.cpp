/*
 * Keeps a consent dialog open until the player answers. Start shows or hides it by the saved flag;
 * Yes sets and saves that flag before hiding it, while No only hides it. Waiting reads the
 * dialog's real visibility, so no separate state has to be kept in step.
 */
#include "game/menus/ConsentHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/menus/StartupSupport.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"

namespace sc {

void ConsentHandler::Start() {
    Transform* t = transform();
    // Replaces whatever the scene put in dilog. Without a child it becomes null: ShowDialog then
    // does nothing and Waiting gives false.
    dilog.Reset(t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr);
    startup::ReloadRecord("ConsentHandler");
    DataHandler* d = DataHandler::Instance();
    bool accepted = d && d->Data.isConsentAccept;
    if (!accepted) {
        if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
        ShowDialog(true);
    } else {
        ShowDialog(false);
    }
}

void ConsentHandler::openPrivacyPolicy() { startup::OpenAddress(PrivacyPolicyLink, "ConsentHandler"); }

// No fallback here: an empty address goes to the opener as it is (and is refused there).
void ConsentHandler::openTermPolicy() { startup::OpenAddress(TermConditionsLink, "ConsentHandler"); }

void ConsentHandler::Yes() {
    // Reloaded first because SaveDate is handed the whole record, not just the consent flag.
    startup::ReloadRecord("ConsentHandler");
    if (DataHandler* d = DataHandler::Instance()) {
        d->Data.isConsentAccept = true;
        SaveLoadManager::SaveDate(d->Data);
    }
    ShowDialog(false);
}

void ConsentHandler::No() { ShowDialog(false); }

bool ConsentHandler::Waiting() const {
    const GameObject* g = dilog.Get();
    return g && g->activeInHierarchy();
}

void ConsentHandler::ShowDialog(bool on) {
    if (GameObject* g = dilog.Get()) g->SetActive(on);
}

}  // namespace sc
