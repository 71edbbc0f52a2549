#pragma once
// HostBridge: the line to the publisher's host application. The game sends named notices with one
// text parameter through Call; the host answers later by calling a method of the game's receiver
// with one text. Answers are queued and handed to the receiver's sink by DeliverCallbacks, which
// the frame loop calls between frames, so game code always runs on the main thread, never inside
// the host's own call.

#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace sc {

struct HostNotice {
    std::string name;
    std::string parameter;
    bool operator==(const HostNotice&) const = default;
};

struct HostCallback {
    std::string method;  // "callMsg", "callFail", "callChannel"
    std::string text;
    bool operator==(const HostCallback&) const = default;
};

// A notice the host could not take (no such method, no host).
class HostCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostBridge {
public:
    using CallbackSink = std::function<void(std::string method, std::string text)>;

    virtual ~HostBridge() = default;

    // Synchronous; may throw HostCallError.
    virtual void Call(const std::string& name, const std::string& parameter) = 0;

    // The game's receiver registers here; an empty sink unregisters it.
    void SetCallbackSink(CallbackSink sink) { sink_ = std::move(sink); }
    bool HasCallbackSink() const { return static_cast<bool>(sink_); }

    // The host side: queue an answer for the next delivery.
    void PostCallback(std::string method, std::string text);

    // Hands the answers queued before this call to the sink, in order. Answers posted while
    // delivering wait for the next call. Without a sink they are dropped with a warning, as a
    // message to a receiver that does not exist is. An exception from the sink is logged and the
    // remaining answers are still delivered. Returns how many reached the sink.
    std::size_t DeliverCallbacks();

    const std::deque<HostCallback>& PendingCallbacks() const { return pending_; }

private:
    CallbackSink sink_;
    std::deque<HostCallback> pending_;
};

}  // namespace sc
