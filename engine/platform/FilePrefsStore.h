#pragma once
// FilePrefsStore: the desktop prefs store. Entries live in a small JSON file of our own,
//   { "sirencity-prefs": 1, "ints": { "RATING_RESPONSE": 3 } }
// loaded when the store is made and rewritten atomically after every change, so a crash never
// loses an answer the player gave. A damaged file is reported, moved aside (prefs.json.damaged,
// then .damaged-2, ...) so nothing is thrown away, and the store starts empty.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/PrefsStore.h"

namespace sc {

class FilePrefsStore : public PrefsStore {
public:
    static constexpr int kFormatVersion = 1;
    // Larger files are not ours; they are set aside unread.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    enum class LoadOutcome { Loaded, NoFile, Damaged, Unreadable };

    // `writeThrough` false leaves writing to Save().
    explicit FilePrefsStore(std::filesystem::path file, bool writeThrough = true);

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::filesystem::path& FilePath() const { return file_; }
    LoadOutcome Outcome() const { return outcome_; }
    // Where a damaged file was moved; empty if none was.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
    // The last load or write problem, empty when there was none.
    const std::string& LastError() const { return lastError_; }
    bool HasUnsavedChanges() const { return dirty_; }

    // Turns file text into entries; false with a reason when the text is not a prefs file.
    static bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& reason);
    static std::string Serialize(const std::map<std::string, int>& entries);

private:
    void Load();
    void SetAsideDamaged(const std::string& reason);
    void Changed();

    std::filesystem::path file_;
    bool writeThrough_;
    std::map<std::string, int> values_;
    LoadOutcome outcome_ = LoadOutcome::NoFile;
    std::filesystem::path damagedCopy_;
    std::string lastError_;
    bool dirty_ = false;
    bool unwritable_ = false;
};

}  // namespace sc
