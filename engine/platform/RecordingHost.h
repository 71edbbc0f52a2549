#pragma once
// RecordingHost: a host for tests and scenarios. It records every notice in order, answers the
// notices a script queued answers for, and can be told to fail a notice as a missing host would.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace sc {

class RecordingHost : public HostBridge {
public:
    void Call(const std::string& name, const std::string& parameter) override;

    const std::vector<HostNotice>& Notices() const { return notices_; }
    std::size_t CountOf(const std::string& name) const;
    void ClearNotices() { notices_.clear(); }

    // The next notice called `noticeName` is answered with method(text), delivered at the next
    // DeliverCallbacks. Several answers for one name are used in the order queued.
    void QueueAnswer(std::string noticeName, std::string method, std::string text);
    std::size_t QueuedAnswerCount() const;

    // From now on a notice called `noticeName` is recorded and then throws HostCallError(message).
    void FailOn(std::string noticeName, std::string message);
    void ClearFailures() { failures_.clear(); }

private:
    std::vector<HostNotice> notices_;
    std::multimap<std::string, HostCallback> answers_;  // insertion order kept per key
    std::map<std::string, std::string> failures_;
};

}  // namespace sc
