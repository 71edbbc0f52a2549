#pragma once
// ClientIdeSystem: sends a notice to the host, and for the requests that are answered, leaves
// the handler with the receiver. Every notice writes a marked log line first.
//
// The test flag is taken only as a real bool, so a parameter text is never mistaken for it.

#include <concepts>
#include <string>

#include "game/services/ClientIdeReceiver.h"

namespace sc {

class ClientIdeSystem {
public:
    using ResultHandler = ClientIdeReceiver::ResultHandler;
    using ChannelHandler = ClientIdeReceiver::ChannelHandler;

    static void Control(const std::string& name) { IS_HOST_CLIENT(name, "", nullptr); }
    static void Control(const std::string& name, const std::string& parameter) {
        IS_HOST_CLIENT(name, parameter, nullptr);
    }
    static void Control(const std::string& name, std::same_as<bool> auto test) {
        IS_HOST_CLIENT(Named(name, test), "", nullptr);
    }
    static void Control(const std::string& name, const std::string& parameter, std::same_as<bool> auto test) {
        IS_HOST_CLIENT(Named(name, test), parameter, nullptr);
    }
    static void Control(const std::string& name, const std::string& parameter, ResultHandler handler) {
        IS_HOST_CLIENT(name, parameter, std::move(handler));
    }
    static void Control(const std::string& name, const std::string& parameter, std::same_as<bool> auto test,
                        ResultHandler handler) {
        IS_HOST_CLIENT(Named(name, test), parameter, std::move(handler));
    }
    static void Control(const std::string& name, ChannelHandler handler) {
        IS_HOST_CLIENT_CHANNEL(name, "", std::move(handler));
    }
    static void Control(const std::string& name, const std::string& parameter, ChannelHandler handler) {
        IS_HOST_CLIENT_CHANNEL(name, parameter, std::move(handler));
    }

    // A notice whose answer, if any, is a success flag (reward videos keep their handler).
    static void IS_HOST_CLIENT(const std::string& name, const std::string& parameter, ResultHandler handler);
    // A notice answered with the channel settings.
    static void IS_HOST_CLIENT_CHANNEL(const std::string& name, const std::string& parameter, ChannelHandler handler);
    // The host call itself, through the installed host bridge. Its failure is the caller's.
    static void ClientCell(const std::string& name, const std::string& parameter);

private:
    static std::string Named(const std::string& name, bool test) { return test ? "Test" + name : name; }
};

}  // namespace sc
