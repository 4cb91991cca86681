// Internal to the core library: checked POSIX file access for the record files.
// Every failure becomes an IoStatus whose message names the path and the OS reason.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "io_status.h"

namespace quorvel::detail {

inline IoStatus OsFailure(const std::string& what, const std::string& path, int err) {
    return IoStatus::Failure(what + " " + path + ": " + std::strerror(err));
}

// File length / record size, rounded to the nearest whole number, an exact half to even.
inline long RoundedRecordCount(long long length, long long recordSize) {
    if (length <= 0 || recordSize <= 0) return 0;
    long long whole = length / recordSize;
    const long long twiceRest = 2 * (length % recordSize);
    if (twiceRest > recordSize || (twiceRest == recordSize && whole % 2 == 1)) ++whole;
    return static_cast<long>(whole);
}

// An open file descriptor that is closed on every path; Close() reports the result.
class Fd {
public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }

    IoStatus Open(const std::string& path, int flags, mode_t mode = 0644) {
        path_ = path;
        do {
            fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) return OsFailure("Cannot open", path_, errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return OsFailure("Cannot examine", path_, errno);
        if (S_ISDIR(st.st_mode)) return OsFailure("Cannot open", path_, EISDIR);
        return IoStatus::Success();
    }

    IoStatus Length(long long* length) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return OsFailure("Cannot examine", path_, errno);
        *length = static_cast<long long>(st.st_size);
        return IoStatus::Success();
    }

    // Reads up to `size` bytes at `offset`; what lies past the end of the file is left
    // as the caller filled it.
    IoStatus ReadAt(unsigned char* buffer, std::size_t size, long long offset) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd_, buffer + done, size - done,
                                      static_cast<off_t>(offset + static_cast<long long>(done)));
            if (n < 0) {
                if (errno == EINTR) continue;
                return OsFailure("Cannot read", path_, errno);
            }
            if (n == 0) break;  // end of file
            done += static_cast<std::size_t>(n);
        }
        return IoStatus::Success();
    }

    IoStatus WriteAt(const unsigned char* buffer, std::size_t size, long long offset) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, buffer + done, size - done,
                                       static_cast<off_t>(offset + static_cast<long long>(done)));
            if (n < 0) {
                if (errno == EINTR) continue;
                return OsFailure("Cannot write", path_, errno);
            }
            if (n == 0) return OsFailure("Cannot write", path_, EIO);
            done += static_cast<std::size_t>(n);
        }
        return IoStatus::Success();
    }

    IoStatus Lock(int operation) {
        int rc;
        do {
            rc = ::flock(fd_, operation);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) return OsFailure("Cannot lock", path_, errno);
        return IoStatus::Success();
    }

    IoStatus Close() {
        const int fd = fd_;
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
            return OsFailure("Cannot close", path_, errno);
        return IoStatus::Success();
    }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace quorvel::detail
