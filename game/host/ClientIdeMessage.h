#pragma once
// ClientIdeMessage: receives the host's answers. It lives for the whole run, keeps the latest
// channel settings, and calls the waiting handler once when its answer comes:
//   callMsg(info)      a reward video was watched to the end (info not empty)
//   callFail(info)     it was not
//   callChannel(info)  the channel settings as a JSON object, or empty for "no change"
// A channel message is read strictly: at the first bad item the reading stops, the fields set
// before it keep their new values, the error is logged and the waiting handler stays.

#include <string>

#include "engine/core/Reflect.h"
#include "game/channel/ChannelObj.h"
#include "game/services/ClientIdeReceiver.h"

SC_ENUM_NAMES(sc::Channel, "Null", "vivo", "huawei", "huawei_o", "huawei_blank", "test", "xiaomi", "oppo", "vivo_rpk",
              "vivo_o_rpk", "oppo_rpk", "oppo_o_rpk", "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk", "huawei_o_rpk", "wx",
              "other");
SC_ENUM_NAMES(sc::Platform, "Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null");

namespace sc {

class ClientIdeMessage : public ClientIdeReceiver {
public:
    Channel initChannel = Channel::Null;
    std::string mail;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showMail = false;
    bool showAdIcon = false;
    bool showLogout = false;
    Platform platform = Platform::Null;

    template <class V>
    void Reflect(V& v) {
        v.Field("initChannel", initChannel);
        v.Field("mail", mail);
        v.Field("moreGames", moreGames);
        v.Field("ysclBtn", ysclBtn);
        v.Field("showMail", showMail);
        v.Field("showAdIcon", showAdIcon);
        v.Field("showLogout", showLogout);
        v.Field("platform", platform);
        v.Operation("callMsg", &ClientIdeMessage::callMsg);
        v.Operation("callFail", &ClientIdeMessage::callFail);
        v.Operation("callChannel", &ClientIdeMessage::callChannel);
    }

    // The receiver of the run, or null.
    static ClientIdeMessage* Instance();

    void callMsg(std::string info);
    void callFail(std::string info);
    void callChannel(std::string info);

    ChannelObj Settings() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void ResetSettings();
    // False (and the error logged) at the first item that cannot be taken.
    bool ReadSettings(const std::string& info);
};

}  // namespace sc
