/*
 * Sends named notices to the host and parks the answer handler for the requests that are answered.
 * Both request methods log, store the handler with the current receiver, then go through
 * ClientCell. A missing receiver costs the answer, not the notice, while a missing host throws.
 */
#include "game/services/ClientIdeSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "game/services/ClientIde.h"

namespace sc {

// The handler is kept only for the two video names; for other names it is dropped.
void ClientIdeSystem::IS_HOST_CLIENT(const std::string& name, const std::string& parameter, ResultHandler handler) {
    Log::Info("<color=#005aff> ============== Cell: " + name + " , parame: " + parameter + " ============ </color>");
    if (name == ClientIde::Video || name == ClientIde::TestVideo) {
        if (ClientIdeReceiver* r = ClientIdeReceiver::Current()) {
            // Stored before the host is called, so an answer given during the call finds it. It
            // replaces a handler still waiting.
            r->Action = std::move(handler);
        } else {
            Log::Warning("No host receiver (ClientIdeMessage) is loaded: the answer to " + name + " will be lost");
        }
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_HOST_CLIENT_CHANNEL(const std::string& name, const std::string& parameter,
                                             ChannelHandler handler) {
    Log::Info("<color=#fbff00> ============== Cell: " + name + " , parame: " + parameter + " ============ </color>");
    if (ClientIdeReceiver* r = ClientIdeReceiver::Current()) {
        r->ActionCh = std::move(handler);
    } else {
        Log::Warning("No host receiver (ClientIdeMessage) is loaded: the answer to " + name + " will be lost");
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
    Services& s = ActiveServices::Get();
    // Throws to the caller, so a caller that must go on wraps the request in NoticeGuard::Send.
    if (!s.host) throw HostCallError("there is no host to take " + name);
    s.host->Call(name, parameter);
}

}  // namespace sc
