// Whole-file reads of files we did not write ourselves (saves, settings, scenes, scripts): only a
// regular file is read, never a folder, device or pipe (opening one never blocks), and never more
// than a limit the caller sets, so /dev/zero or a FIFO named as a file cannot hang or flood us.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sc {

struct FileReadResult {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;
    std::string data;   // the bytes when Ok
    std::string error;  // "<file>: <reason>" when Failed
    bool ok() const { return status == Status::Ok; }
};

// Reads at most `maxBytes`; a larger file is Failed and nothing of it is kept.
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// "12 MiB", "640 KiB", "300 bytes" for messages.
std::string ByteCountText(std::uintmax_t bytes);

}  // namespace sc
