#pragma once
// AdShow: one notice per moment of the game (ad placements, alerts, quit, privacy policy...).
// None waits for an answer, except AdQuitFrom, which asks for the channel settings first.

#include <functional>
#include <string>

namespace sc {

class AdShow {
public:
    static void AdCom();
    static void AdPause();
    static void AdLoad();
    static void AdWin();
    static void AdLost();
    static void AdLevelChoose();
    static void AdHome();
    static void AdOther();
    static void AdInGame();
    static void AdInGamePause();
    static void AdStartToGame();
    static void AdLoadEnd();
    static void AdQuit();
    static void AdLogout();
    static void AdYscl();
    static void AdMore();
    // Sends `ch` when the language is Chinese, else `en`.
    static void AdAlert(const std::string& ch, const std::string& en);
    // Asks for the channel settings; on the oppo channel the host's own quit runs, else `action`.
    static void AdQuitFrom(std::function<void()> action = {});
};

}  // namespace sc
