/*
 * Stores every notice first, then looks its name up among the failures and, if none matches, among
 * the queued answers. An answer goes out through PostCallback and is used up, while a failure
 * stays until it is cleared.
 */
#include "engine/platform/RecordingHost.h"

#include <utility>

namespace sc {

void RecordingHost::Call(const std::string& name, const std::string& parameter) {
    notices_.push_back({name, parameter});
    // Throwing here leaves an answer queued for the same name untouched.
    if (auto failure = failures_.find(name); failure != failures_.end()) throw HostCallError(failure->second);
    if (auto answer = answers_.find(name); answer != answers_.end()) {
        PostCallback(answer->second.method, answer->second.text);
        answers_.erase(answer);
    }
}

std::size_t RecordingHost::CountOf(const std::string& name) const {
    std::size_t count = 0;
    for (const HostNotice& notice : notices_) count += notice.name == name ? 1 : 0;
    return count;
}

void RecordingHost::QueueAnswer(std::string noticeName, std::string method, std::string text) {
    answers_.emplace(std::move(noticeName), HostCallback{std::move(method), std::move(text)});
}

std::size_t RecordingHost::QueuedAnswerCount() const { return answers_.size(); }

void RecordingHost::FailOn(std::string noticeName, std::string message) {
    // Assignment replaces an earlier message for the name, whereas queued answers accumulate.
    failures_[std::move(noticeName)] = std::move(message);
}

}  // namespace sc
