/*
 * Takes the host's string messages and hands each answer to the handler that waits for it. Awake
 * claims the shared receiver slot and installs a callback sink, which picks callMsg, callFail or
 * callChannel by the method name it is given. A channel message goes through ReadSettings into the
 * fields, and Settings packs those into the ChannelObj that the waiting ActionCh receives. Action
 * and ActionCh are single slots, emptied after each call, so one answer serves one request.
 */
#include "game/host/ClientIdeMessage.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"

namespace sc {

// Null when the slot is empty, and also when the receiver in it is of another type.
ClientIdeMessage* ClientIdeMessage::Instance() { return dynamic_cast<ClientIdeMessage*>(Shared().Get()); }

void ClientIdeMessage::Awake() {
    // A later receiver gives way to the one already in the slot: it destroys its own object and
    // returns before it can touch the slot or the sink.
    if (ClientIdeReceiver* other = Shared().Get(); other && other != this) {
        Log::Info("销毁自身");
        Destroy(gameObject());
        return;
    }
    Log::Info("赋值自身instance");
    Shared().Reset(this);
    DontDestroyOnLoad(gameObject());
    ResetSettings();
    if (ActiveServices::Installed() && ActiveServices::Get().host) {
        // The sink can be called after this object is gone, so it holds a Ref and drops the
        // message when that has become null.
        Ref<ClientIdeMessage> self(this);
        ActiveServices::Get().host->SetCallbackSink([self](std::string method, std::string text) {
            ClientIdeMessage* r = self.Get();
            if (!r) return;
            if (method == "callMsg") r->callMsg(std::move(text));
            else if (method == "callFail") r->callFail(std::move(text));
            else if (method == "callChannel") r->callChannel(std::move(text));
            else Log::Warning("The host called \"" + HostBridge::LogText(method) + "\", which the receiver does not have");
        }, gameObject()->name);
    }
    // Comes last so that an answer sent at once finds the slot, the reset settings and the sink in
    // place.
    ClientIdeSystem::Control(ClientIde::Ready);
}

void ClientIdeMessage::OnDestroy() {
    // A duplicate that destroyed itself in Awake ends here too; without this test it would clear
    // the slot and the sink of the live receiver.
    if (Shared().Get() != this) return;
    Shared().Reset();
    if (ActiveServices::Installed() && ActiveServices::Get().host) ActiveServices::Get().host->SetCallbackSink({});
}

void ClientIdeMessage::ResetSettings() {
    initChannel = Channel::Null;
    mail.clear();
    moreGames = ysclBtn = showMail = showAdIcon = showLogout = false;
    platform = Platform::Null;
}

ChannelObj ClientIdeMessage::Settings() const {
    return ChannelObj(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout);
}

void ClientIdeMessage::callMsg(std::string info) {
    Log::Info("接收成功");
    // An empty message is no answer: Action stays stored and goes on waiting.
    if (info.empty()) return;
    if (Action) {
        // Called from a copy: the handler may store a new one, which is then dropped as it
        // would be by clearing the slot after the call.
        ResultHandler handler = Action;
        handler(true);
        Action = nullptr;
    }
}

// Unlike callMsg this has no test for an empty text, so a failure without a reason still answers
// the handler with false.
void ClientIdeMessage::callFail(std::string info) {
    Log::Info("err：" + HostBridge::LogText(info));
    if (Action) {
        ResultHandler handler = Action;
        handler(false);
        Action = nullptr;
    }
}

void ClientIdeMessage::callChannel(std::string info) {
    // The fields stay as they are, and the handler below is still called with them.
    if (info.empty()) {
        Log::Info("使用默认参数");
    } else {
        Log::Info(" callChannel 接收成功:" + HostBridge::LogText(info));
        if (!ReadSettings(info)) return;
    }
    if (ActionCh) {
        const ChannelObj settings = Settings();
        Log::Info(HostBridge::LogText(settings.ToString()));
        ChannelHandler handler = ActionCh;
        handler(settings);
        ActionCh = nullptr;
    }
}

// Fields are written in reading order: channel, mail, the flags, platform. For
// {"channelName":"vivo","moreGames":1} the channel becomes vivo, mail is emptied because it is
// missing, and reading stops at moreGames since 1 is not a boolean; the flags and the platform
// keep their old values.
bool ClientIdeMessage::ReadSettings(const std::string& info) {
    using nlohmann::json;
    auto fail = [](const std::string& why) {
        Log::Error("callChannel: " + HostBridge::LogText(why) + "; the channel settings are read no further");
        return false;
    };
    json j;
    try {
        j = json::parse(info);
    } catch (const json::exception& e) {
        // Not only syntax: a number too large for a double (1e999) is refused here too.
        return fail(std::string("the message is not JSON (") + e.what() + ")");
    }
    if (!j.is_object()) return fail("the message is not a JSON object");

    // A missing key counts as success and leaves `out` untouched.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // A missing flag is set to false; it does not keep the value of an earlier message.
    auto flag = [&](const char* key, bool& field) {
        auto it = j.find(key);
        if (it == j.end()) {
            field = false;
            return true;
        }
        if (!it->is_boolean()) return fail(std::string("\"") + key + "\" is not true or false");
        field = it->get<bool>();
        return true;
    };

    std::string name;
    if (!text("channelName", name)) return fail("\"channelName\" is not a string");
    // Tells a missing key from an empty string: missing means Null, while "" has to pass
    // ParseChannel like any other name.
    if (name.empty() && !j.contains("channelName")) {
        initChannel = Channel::Null;
    } else if (auto c = ParseChannel(name)) {
        initChannel = *c;
    } else {
        return fail("\"" + HostBridge::LogText(name) + "\" is not a channel name");
    }
    std::string m;
    if (!text("mail", m)) return fail("\"mail\" is not a string");
    mail = m;
    // The || chain stops at the first bad flag, so the flags after it are not touched.
    if (!flag("moreGames", moreGames) || !flag("ysclBtn", ysclBtn) || !flag("showMail", showMail) ||
        !flag("showAdIcon", showAdIcon) || !flag("showLogout", showLogout))
        return false;
    std::string p;
    if (!text("platform", p)) return fail("\"platform\" is not a string");
    if (p.empty() && !j.contains("platform")) {
        platform = Platform::Null;
    } else if (auto q = ParsePlatform(p)) {
        platform = *q;
    } else {
        return fail("\"" + HostBridge::LogText(p) + "\" is not a platform name");
    }
    return true;
}

}  // namespace sc
