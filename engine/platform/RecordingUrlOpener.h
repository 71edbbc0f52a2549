#pragma once
// RecordingUrlOpener: remembers every address it is asked to open, opens nothing. For tests.

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace sc {

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& address) override {
        opened_.push_back(address);
        return result_;
    }

    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }
    // What Open answers from now on.
    void SetResult(bool result) { result_ = result; }

private:
    std::vector<std::string> opened_;
    bool result_ = true;
};

}  // namespace sc
