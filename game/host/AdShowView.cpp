/*
 * Fits a view's buttons and mail text to the channel settings. Start requests them, Apply runs
 * when the answer arrives, and the click handlers play a sound before handing over to AdShow.
 */
#include "game/host/AdShowView.h"

#include "engine/core/GameObject.h"
#include "game/services/AdShow.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "game/services/LanguageManager.h"
#include "game/services/SoundManager.h"

namespace sc {
namespace {
void Show(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}
}  // namespace

void AdShowView::Start() {
    // The answer may come after the view is gone; the Ref then gives null and the callback does
    // nothing.
    Ref<AdShowView> self(this);
    ClientIdeSystem::IS_HOST_CLIENT_CHANNEL(ClientIde::ChannelInfo, "", [self](ChannelObj s) {
        if (AdShowView* v = self.Get()) v->Apply(s);
    });
}

void AdShowView::Apply(const ChannelObj& s) {
    Show(policyButton.Get(), s.ysclBtn);
    Show(moreButton.Get(), s.moreGames);
    Show(resButton.Get(), s.showLogout);
    Show(emailText.Get(), s.showMail);
    // Written even when showMail is off, so the hidden text is filled too.
    if (Text* t = emailText.Get())
        t->text = (LanguageManager::mLanguage == Language::Chinese ? "客服邮箱:" : "Email:") + s.mail;
}

void AdShowView::OnClickPolicyButton() {
    Click();
    AdShow::AdYscl();
}

void AdShowView::OnClickMoreButton() {
    Click();
    AdShow::AdMore();
}

}  // namespace sc
