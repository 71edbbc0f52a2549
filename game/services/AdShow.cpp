/*
 * Maps moments of the game to messages sent through ClientIdeSystem::Control. Most methods send
 * one fixed message name, and the Native ones add a number as text that tells the placements
 * apart. AdPause sends two messages, the one from AdCom and then an interstitial.
 */
#include "game/services/AdShow.h"

#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"
#include "game/services/LanguageManager.h"

namespace sc {

void AdShow::AdCom() { ClientIdeSystem::Control(ClientIde::Native, "101"); }
void AdShow::AdPause() {
    AdCom();
    ClientIdeSystem::Control(ClientIde::Interstitial, "", true);
}
void AdShow::AdLoad() { ClientIdeSystem::Control(ClientIde::Native, "102"); }
void AdShow::AdWin() { ClientIdeSystem::Control(ClientIde::Native, "103", true); }
void AdShow::AdLost() { ClientIdeSystem::Control(ClientIde::Native, "104", true); }
void AdShow::AdLevelChoose() { ClientIdeSystem::Control(ClientIde::Native, "105"); }
void AdShow::AdHome() { ClientIdeSystem::Control(ClientIde::Native, "106"); }
void AdShow::AdOther() { ClientIdeSystem::Control(ClientIde::Native, "107"); }
void AdShow::AdInGame() { ClientIdeSystem::Control(ClientIde::Native, "108"); }
void AdShow::AdInGamePause() { ClientIdeSystem::Control(ClientIde::Native, "109"); }
void AdShow::AdStartToGame() { ClientIdeSystem::Control(ClientIde::Native, "110"); }
void AdShow::AdLoadEnd() { ClientIdeSystem::Control(ClientIde::Native, "144"); }
void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting); }

void AdShow::AdAlert(const std::string& ch, const std::string& en) {
    ClientIdeSystem::Control(ClientIde::Alert, LanguageManager::mLanguage == Language::Chinese ? ch : en);
}

// The lambda keeps its own copy of `action`, so the handler does not depend on the caller's object
// still existing when the settings arrive. On the oppo channel `action` is not run at all; on
// another channel an empty `action` means that nothing happens.
void AdShow::AdQuitFrom(std::function<void()> action) {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelHandler([action](ChannelObj s) {
                                 if (s.initChannel == Channel::oppo) AdQuit();
                                 else if (action) action();
                             }));
}

}  // namespace sc
