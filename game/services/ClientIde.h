/*
 * Holds the message names as shared string constants, so that callers such as AdShow pass a name
 * from here and not a literal of their own. Being inline, they are defined in this header with no
 * source file beside it.
 */
#pragma once
// ClientIde: the host's message names. Each name is also the host method that receives it.

#include <string>

namespace sc {

class ClientIde {
public:
    static inline const std::string Interstitial = "ADInterstitial";
    static inline const std::string Video = "ADShowVideo";
    static inline const std::string NativeNt = "ADShowNativeNt";
    static inline const std::string Native = "ADShowNative";
    // The spelling of the value is part of the contract with the host, as the name selects the
    // receiving method; correcting it on this side alone would break the match.
    static inline const std::string iconNative = "showIconNavtive";
    static inline const std::string HideNative = "ADHideNative";
    static inline const std::string Quit = "ADShowQuit";
    static inline const std::string MoreExciting = "ADShowMoreExciting";
    static inline const std::string Yscl = "YinSiZhengCe";
    static inline const std::string Alert = "ADShowAlert";
    static inline const std::string Toast = "ADShowTost";
    static inline const std::string TestNative = "TestADShowNative";
    static inline const std::string TestInterstitial = "TestADInterstitial";
    static inline const std::string TestVideo = "TestADShowVideo";
    static inline const std::string Ready = "onReady";
    static inline const std::string ChannelInfo = "onChannelInfo";
    static inline const std::string Logout = "onLogout";
};

}  // namespace sc
