#pragma once
// HostBridge: the line to the publisher's host application. The game sends named notices with one
// text parameter through Call; the host answers later by calling a method of the game's receiver
// with one text. Answers are queued and handed to the receiver's sink by DeliverCallbacks, which
// the frame loop calls between frames, so game code always runs on the main thread, never inside
// the host's own call. Answers may be posted from any thread (a phone's host answers from its own).

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

    // The game's receiver registers here, with the name of its object for hosts that address
    // their answers by name; an empty sink unregisters it. Main thread only.
    void SetCallbackSink(CallbackSink sink, std::string receiverName = {}) {
        sink_ = std::move(sink);
        receiverName_ = std::move(receiverName);
    }
    bool HasCallbackSink() const { return static_cast<bool>(sink_); }

    // The host side: queue an answer for the next delivery. Any thread.
    void PostCallback(std::string method, std::string text);
    // The same, addressed to the receiver object called `receiver`: at delivery it reaches the
    // sink only if the sink registered under that name (a sink without a name takes none), and
    // is dropped with a warning otherwise.
    void PostCallbackTo(std::string receiver, std::string method, std::string text);

    // Hands the answers queued before this call to the sink, in order. Answers posted while
    // delivering wait for the next call. Without a sink they are dropped with a warning, as a
    // message to a receiver that does not exist is. An exception from the sink is logged and the
    // remaining answers are still delivered. Returns how many reached the sink.
    std::size_t DeliverCallbacks();

    std::deque<HostCallback> PendingCallbacks() const;

    // `text` made safe for a log line: control characters escaped (\n, \x1b...), so text from
    // outside cannot start a line of its own or move the cursor; texts longer than kLogTextLimit
    // bytes are cut on a character boundary and end with their full size.
    static constexpr std::size_t kLogTextLimit = 512;
    static std::string LogText(std::string_view text);

private:
    struct Pending {
        HostCallback callback;
        std::optional<std::string> receiver;  // none: whichever receiver listens
    };
    CallbackSink sink_;
    std::string receiverName_;
    mutable std::mutex pendingMutex_;
    std::deque<Pending> pending_;
};

}  // namespace sc
