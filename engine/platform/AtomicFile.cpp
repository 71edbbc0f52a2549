#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/FileRead.h"

namespace sc {

namespace {

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FsyncFolder(const std::filesystem::path& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open folder", folder, errno));
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename is done either way.
    if (!ok && err != EINVAL && err != ENOTSUP) {
        SetError(error, ErrnoText("cannot flush folder", folder, err));
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

int AtomicFile::RemoveStaleTemps(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string legacy = TempPathFor(path).filename().string();
    const std::string prefix = legacy + "-";
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != legacy && !(name.size() == prefix.size() + 6 && name.starts_with(prefix))) continue;
        const std::filesystem::path file = it->path();
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        // A live writer holds the lock, from a moment after it made the file: one younger than a
        // few seconds may be in that moment. And the name must still be the file we locked (a
        // writer may have renamed it into place meanwhile).
        const bool young = name != legacy && ::fstat(fd, &opened) == 0 && opened.st_mtime + 3 > ::time(nullptr);
        if (!young && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::lstat(file.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev &&
            ::unlink(file.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

std::filesystem::path AtomicFile::SetAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path candidate = path;
        candidate += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(candidate, ec)) continue;
        std::filesystem::rename(path, candidate, ec);
        return ec ? std::filesystem::path{} : candidate;
    }
    return {};
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view data, std::string* error) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";

    // Only a file is replaced: a folder, a device or a pipe given as the path stays what it is.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        SetError(error, path.string() + ": is not a regular file, so it is not replaced");
        return false;
    }
    std::string pattern = TempPathFor(path).string() + "-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const std::filesystem::path temp = pattern;
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create a temporary file for", path, errno));
        return false;
    }
    // Held until the rename, so that a start-up clean-up leaves this file alone.
    ::flock(fd, LOCK_EX);
    auto fail = [&](const std::string& what, const std::filesystem::path& about) {
        SetError(error, ErrnoText(what, about, errno));
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    };
    if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of", temp);
    if (!WriteAll(fd, data)) return fail("cannot write", temp);
    if (::fsync(fd) != 0) return fail("cannot flush", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", path);
    // Flushed and in place: a failing close cannot take the record back.
    ::close(fd);
    if (!FsyncFolder(folder, error)) return false;
    // Only the name older builds used: a writer at work in another process may be between
    // creating its own temporary file and locking it.
    ::unlink(TempPathFor(path).c_str());
    return true;
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileReadResult r = ReadRegularFile(path, maxBytes);
    ReadResult result;
    result.status = r.status == FileReadResult::Status::Ok        ? ReadStatus::Ok
                    : r.status == FileReadResult::Status::Missing ? ReadStatus::Missing
                                                                  : ReadStatus::Failed;
    result.data = std::move(r.data);
    if (result.status == ReadStatus::Failed) result.error = std::move(r.error);
    return result;
}

}  // namespace sc
