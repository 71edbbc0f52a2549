#pragma once
// AtomicFile: whole-file reads and crash-safe whole-file writes. A write goes to a temporary file
// in the same folder, is flushed to disk, renamed over the old file and the folder is flushed, so a
// crash or power cut at any moment leaves either the old file or the new one, never a torn file.

#include <filesystem>
#include <string>
#include <string_view>

namespace sc {

class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::string data;   // the file's bytes when status is Ok
        std::string error;  // why the read failed when status is Failed
    };

    // Replaces the file at `path` with `data`. The folder must exist. On failure the old file is
    // untouched, `error` (if given) says why, and false is returned.
    static bool Write(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

    static ReadResult Read(const std::filesystem::path& path);

    // The temporary file a write of `path` uses; a crash may leave it behind.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

}  // namespace sc
