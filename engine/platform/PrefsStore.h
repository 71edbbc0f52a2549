#pragma once
// PrefsStore: the per-application key-value store of integers (rate-us counters, the feedback
// flag). Small and flat; the saved game lives elsewhere.

#include <string>

namespace sc {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes; false when they could not be written (they stay in memory).
    virtual bool Save() = 0;
};

}  // namespace sc
