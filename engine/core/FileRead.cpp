/*
 * Opens a path first and then judges the open descriptor with fstat, so the checks and the bytes
 * concern the same file even if the path is swapped meanwhile. The result starts as Failed and
 * turns Ok only when read reports the end of the file; every other outcome leaves its reason in
 * the error text.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sc {

// Only an exact multiple gets the larger unit, so no figure is rounded: 1572864 gives "1536 KiB",
// 1536 gives "1536 bytes".
std::string ByteCountText(std::uintmax_t bytes) {
    if (bytes >= (std::uintmax_t{1} << 20) && bytes % (std::uintmax_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    FileReadResult r;
    const std::string name = file.string();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Other causes, such as a lack of permission, stay Failed; Missing carries an error text
        // too.
        if (errno == ENOENT || errno == ENOTDIR) r.status = FileReadResult::Status::Missing;
        r.error = name + ": cannot open (" + std::strerror(errno) + ")";
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = name + ": cannot read (" + std::strerror(errno) + ")";
    } else if (S_ISDIR(st.st_mode)) {
        r.error = name + ": is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        r.error = name + ": is not a regular file (a device, pipe or socket)";
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.error = name + ": holds " + std::to_string(st.st_size) + " bytes, more than the " + ByteCountText(maxBytes) +
                  " such a file may have";
    } else {
        // The size only saves reallocations; the loop runs until read returns 0.
        r.data.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                r.error = name + ": cannot read (" + std::strerror(errno) + ")";
                break;
            }
            if (n == 0) {
                r.status = FileReadResult::Status::Ok;
                break;
            }
            // The file may grow while we read it.
            if (r.data.size() + static_cast<std::size_t>(n) > maxBytes) {
                r.error = name + ": grew past the " + ByteCountText(maxBytes) + " such a file may have";
                break;
            }
            r.data.append(buffer, static_cast<std::size_t>(n));
        }
        // Bytes gathered before an error are dropped, so a caller never gets half a file.
        if (!r.ok()) r.data.clear();
    }
    ::close(fd);
    return r;
}

}  // namespace sc
