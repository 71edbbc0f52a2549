#pragma once
// NoticeGuard: sends a host notice so that a host that refuses it never stops the game. The
// refusal is logged as an error naming the notice and the caller goes on; nothing waits for
// the host.

#include <functional>
#include <string>

namespace sc {

class NoticeGuard {
public:
    // Runs `send`; a throw from the host is caught and logged ("The host did not take the
    // <what> notice: <reason>"). True when the notice went out.
    static bool Send(const std::string& what, const std::function<void()>& send);
};

}  // namespace sc
