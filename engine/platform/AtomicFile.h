#pragma once
// AtomicFile: whole-file reads and crash-safe whole-file writes. A write goes to a temporary file
// of its own in the same folder ("<file>.tmp-XXXXXX", locked while it is written), is flushed to
// disk, renamed over the old file and the folder is flushed, so a crash or power cut at any moment
// leaves either the old file or the new one, never a torn file; and two writers at once never share
// a temporary file, so the file is always one writer's whole record and each writer's answer is true.

#include <cstdint>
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

    // Reads larger than this fail unless the caller gives its own limit.
    static constexpr std::uintmax_t kDefaultMaxBytes = 16 * 1024 * 1024;

    // Replaces the file at `path` with `data`. The folder must exist. On failure the old file is
    // untouched, `error` (if given) says why, and false is returned.
    static bool Write(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

    // Only a regular file of at most `maxBytes` is read (see engine/core/FileRead.h).
    static ReadResult Read(const std::filesystem::path& path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // "<file>.tmp": the temporary file older builds used, and the start of every temporary name.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
    // Removes temporary files of `path` that a killed writer left behind; a writer still at work
    // holds a lock on its own and keeps it. Returns how many were removed.
    static int RemoveStaleTemps(const std::filesystem::path& path);
    // Moves a damaged file out of the way as "<file>.damaged" (or ".damaged-N" when that is
    // taken) so that nothing the player had is lost. Returns the new name, or empty when the
    // file could not be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& path);
};

}  // namespace sc
