/*
 * Keeps the integers in a map, where reading a missing key returns the default without inserting
 * it, and Save only counts its calls and reports success.
 */
#include "engine/platform/MemoryPrefsStore.h"

namespace sc {

int MemoryPrefsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPrefsStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryPrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

bool MemoryPrefsStore::Save() {
    ++saves_;
    return true;
}

}  // namespace sc
