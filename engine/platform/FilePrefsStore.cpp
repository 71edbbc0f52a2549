/*
 * Holds integer preferences in a map and mirrors them to a JSON file. The constructor loads the
 * file; after that the map answers the reads, and changes go through Changed, which marks the
 * store dirty and, with write-through on, calls Save. A file that cannot be used is moved aside
 * before anything new is written, and if the move fails saving is blocked so that the old file is
 * not overwritten.
 */
#include "engine/platform/FilePrefsStore.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlatformLog.h"

namespace sc {

namespace {

constexpr const char* kFormatKey = "sirencity-prefs";
constexpr const char* kIntsKey = "ints";

// dump throws on text that is not UTF-8. Such a key has to be refused up front, because once in
// the map it would make Serialize throw on later saves.
bool KeyIsWritable(const std::string& key) {
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;  // not UTF-8: it could not be written back
    }
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path file, bool writeThrough)
    : file_(std::move(file)), writeThrough_(writeThrough) {
    Load();
}

bool FilePrefsStore::Parse(const std::string& text, std::map<std::string, int>& out, std::string& reason) {
    out.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "the top level is not an object";
        return false;
    }
    auto format = doc.find(kFormatKey);
    if (format == doc.end() || !format->is_number_integer()) {
        reason = std::string("no \"") + kFormatKey + "\" format number";
        return false;
    }
    // Compared as 64 bits so a large number cannot wrap onto the right version: 4294967297 cut to
    // 32 bits would read as 1.
    if (format->get<std::int64_t>() != kFormatVersion) {
        reason = "format " + format->dump() + " is not one this version reads";
        return false;
    }
    auto ints = doc.find(kIntsKey);
    if (ints == doc.end() || !ints->is_object()) {
        reason = std::string("\"") + kIntsKey + "\" is missing or not an object";
        return false;
    }
    for (const auto& [key, value] : ints->items()) {
        bool fits = false;
        // The parser stores non-negative integers as unsigned, so each kind gets its own range
        // check: 2147483648 fails here, while -2147483648 passes the signed check below. A float
        // such as 3.0 matches neither and is refused.
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        } else if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            fits = v >= INT_MIN && v <= INT_MAX;
        }
        if (!fits) {
            reason = "entry \"" + key + "\" is not a 32-bit integer: " + value.dump();
            // One bad entry rejects the whole file, so the entries already read are dropped.
            out.clear();
            return false;
        }
        out[key] = value.get<int>();
    }
    return true;
}

std::string FilePrefsStore::Serialize(const std::map<std::string, int>& entries) {
    nlohmann::json ints = nlohmann::json::object();
    for (const auto& [key, value] : entries) ints[key] = value;
    nlohmann::json doc = nlohmann::json::object();
    doc[kFormatKey] = kFormatVersion;
    doc[kIntsKey] = std::move(ints);
    return doc.dump(2) + "\n";
}

void FilePrefsStore::Load() {
    // Temporary files left by a crash mid-write; the real file is still whole.
    AtomicFile::RemoveStaleTemps(file_);

    AtomicFile::ReadResult read = AtomicFile::Read(file_, kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) {
        outcome_ = LoadOutcome::NoFile;
        return;
    }
    // A file that exists but cannot be read is moved aside as well, so a later save does not
    // replace it.
    if (read.status == AtomicFile::ReadStatus::Failed) {
        outcome_ = LoadOutcome::Unreadable;
        SetAsideDamaged(read.error);
        return;
    }
    std::string reason;
    if (!Parse(read.data, values_, reason)) {
        outcome_ = LoadOutcome::Damaged;
        SetAsideDamaged(reason);
        return;
    }
    outcome_ = LoadOutcome::Loaded;
}

void FilePrefsStore::SetAsideDamaged(const std::string& reason) {
    values_.clear();
    if (std::filesystem::path kept = AtomicFile::SetAside(file_); !kept.empty()) {
        damagedCopy_ = kept;
        lastError_ = "preferences file " + file_.string() + " is damaged (" + reason + "); kept it as " +
                     kept.string() + " and started with empty preferences";
        PlatformLog::Error(lastError_);
        return;
    }
    // It could not be moved: leave it alone and keep the new entries in memory only.
    writeThrough_ = false;
    // Turning write-through off would not stop an explicit Save; this flag makes Save refuse too.
    unwritable_ = true;
    lastError_ = "preferences file " + file_.string() + " is damaged (" + reason +
                 ") and could not be moved aside; preferences will not be saved in this run";
    PlatformLog::Error(lastError_);
}

int FilePrefsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void FilePrefsStore::SetInt(const std::string& key, int value) {
    if (!KeyIsWritable(key)) {
        lastError_ = "preference key is not UTF-8 text; not stored";
        PlatformLog::Error(lastError_);
        return;
    }
    // try_emplace leaves an existing value alone. Setting the same value again is skipped only
    // while the store is clean; after a failed save it goes on to Changed, which tries the write
    // again under write-through.
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value && !dirty_) return;
        it->second = value;
    }
    Changed();
}

bool FilePrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void FilePrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Changed();
}

void FilePrefsStore::DeleteAll() {
    values_.clear();
    Changed();
}

void FilePrefsStore::Changed() {
    dirty_ = true;
    if (writeThrough_) Save();
}

bool FilePrefsStore::Save() {
    // Comes before the unwritable check, so a store with nothing to write reports success even
    // when its file is off limits.
    if (!dirty_) return true;
    if (unwritable_) return false;
    std::string error;
    // A bare file name has no parent path, so the current folder stands in. On failure dirty_
    // stays set, and the next Save tries again.
    if (!DataPaths::EnsureFolder(file_.parent_path().empty() ? "." : file_.parent_path(), &error) ||
        !AtomicFile::Write(file_, Serialize(values_), &error)) {
        lastError_ = "cannot save preferences: " + error;
        PlatformLog::Error(lastError_);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace sc
