#pragma once
// MemoryPrefsStore: a prefs store that forgets everything with the process. For tests.

#include <map>
#include <string>

#include "engine/platform/PrefsStore.h"

namespace sc {

class MemoryPrefsStore : public PrefsStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::map<std::string, int>& Entries() const { return values_; }
    int SaveCount() const { return saves_; }

private:
    std::map<std::string, int> values_;
    int saves_ = 0;
};

}  // namespace sc
