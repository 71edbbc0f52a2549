#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view data, std::string* error) {
    const std::filesystem::path temp = TempPathFor(path);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp, errno));
        return false;
    }
    if (!WriteAll(fd, data)) {
        SetError(error, ErrnoText("cannot write", temp, errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        SetError(error, ErrnoText("cannot flush", temp, errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        SetError(error, ErrnoText("cannot close", temp, errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", path, errno));
        ::unlink(temp.c_str());
        return false;
    }
    return FsyncFolder(folder, error);
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = ReadStatus::Missing;
        } else {
            result.error = ErrnoText("cannot open", path, errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        result.error = "cannot read " + path.string() + ": it is a folder";
        ::close(fd);
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText("cannot read", path, errno);
            result.data.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace sc
