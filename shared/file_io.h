// Internal to the core library: checked POSIX file access for the record files.
// Every failure becomes an IoStatus whose message names the path and the OS reason,
// and whose error is the OS's error number. Every call goes through SysCalls().
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "io_status.h"
#include "system_calls.h"

namespace quorvel::detail {

inline IoStatus OsFailure(const std::string& what, const std::string& path, int err) {
    return IoStatus::Failure(what + " " + path + ": " + std::strerror(err), err);
}

// The reason given for a name that holds a pipe, a device or a socket.
constexpr const char* kNotRegularFile = "Not a regular file";

inline IoStatus NotRegularFailure(const std::string& path) {
    return IoStatus::Failure("Cannot open " + path + ": " + kNotRegularFile, kNotRegularFileError);
}

// Flock's answers on a file system that offers no locks at all: an append then goes on
// without the lock.
inline bool NoLocksHere(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

// File length / record size, rounded to the nearest whole number, an exact half to even.
// Any length gives a count without overflow; where long is narrower than the length, the
// count stops at the largest long.
inline long RoundedRecordCount(long long length, long long recordSize) {
    if (length <= 0 || recordSize <= 0) return 0;
    long long whole = length / recordSize;
    const long long twiceRest = 2 * (length % recordSize);
    if (twiceRest > recordSize || (twiceRest == recordSize && whole % 2 == 1)) ++whole;
    return static_cast<long>(std::min<long long>(whole, std::numeric_limits<long>::max()));
}

// An open file descriptor that is closed on every path; Close() reports the result.
class Fd {
public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) SysCalls().close(fd_);
    }

    // Opens an existing regular file (or a link to one), or creates one with O_CREAT.
    //
    // Whatever else the name holds is refused with "Not a regular file" and never read
    // or written: a pipe, a device, a socket, also when O_CREAT is given. The open itself
    // never waits: O_NONBLOCK keeps a pipe without a writer (or, for writing, without a
    // reader) and a device that waits in its open (a serial line) from holding it up,
    // and O_NOCTTY keeps a terminal from becoming the program's own. Once the file is
    // known to be regular, O_NONBLOCK is cleared again: it means nothing for a regular
    // file on a local disk, but a file system in user space may pass it on and answer
    // "try again".
    //
    // Opening for writing refuses an existing file that has no write permission bit at
    // all, even for a user (root) whom the system would let write it: a file marked
    // read-only stays unchanged. O_TRUNC takes effect only after these checks.
    IoStatus Open(const std::string& path, int flags, mode_t mode = 0644) {
        path_ = path;
        notRegular_ = false;
        const bool writes = (flags & O_ACCMODE) != O_RDONLY;
        const int openFlags =
            (writes ? flags & ~O_TRUNC : flags) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        bool created = false;
        if (writes && (flags & O_CREAT) && !(flags & O_EXCL)) {
            // Try to create it first, to know whether the file is our own new one.
            fd_ = OpenRetrying(path, openFlags | O_EXCL, mode);
            if (fd_ < 0 && errno != EEXIST) return OpenFailure(errno);
            created = fd_ >= 0;
        }
        if (fd_ < 0) fd_ = OpenRetrying(path, openFlags, mode);
        if (fd_ < 0) return OpenFailure(errno);
        struct stat st {};
        if (SysCalls().fstat(fd_, &st) != 0) return FailAndClose("Cannot examine", errno);
        if (S_ISDIR(st.st_mode)) return FailAndClose("Cannot open", EISDIR);
        if (!S_ISREG(st.st_mode)) return RefuseNotRegular();
        if (writes && !created && (st.st_mode & 0222) == 0) return FailAndClose("Cannot open", EACCES);
        const int statusFlags = SysCalls().fcntl(fd_, F_GETFL, 0);
        if (statusFlags == -1 || SysCalls().fcntl(fd_, F_SETFL, statusFlags & ~O_NONBLOCK) != 0)
            return FailAndClose("Cannot open", errno);
        if (writes && (flags & O_TRUNC) && SysCalls().ftruncate(fd_, 0) != 0)
            return FailAndClose("Cannot empty", errno);
        return IoStatus::Success();
    }

    // True after Open refused the name because it holds no regular file.
    bool NotRegular() const { return notRegular_; }

    // Opens a folder for reading, so that it can be flushed after a rename in it.
    IoStatus OpenFolder(const std::string& path) {
        path_ = path;
        fd_ = OpenRetrying(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd_ < 0) return OsFailure("Cannot open folder", path_, errno);
        return IoStatus::Success();
    }

    // Creates a new file, readable and writable by its owner only, from `*pattern`
    // (a path ending in "XXXXXX", which becomes the new file's name).
    IoStatus CreateUnique(std::string* pattern) {
        path_ = *pattern;
        fd_ = SysCalls().mkostemp(pattern->data(), O_CLOEXEC);
        if (fd_ < 0) return OsFailure("Cannot create a file like", path_, errno);
        path_ = *pattern;
        return IoStatus::Success();
    }

    IoStatus Examine(struct stat* st) {
        if (SysCalls().fstat(fd_, st) != 0) return OsFailure("Cannot examine", path_, errno);
        return IoStatus::Success();
    }

    IoStatus SetPermissions(mode_t mode) {
        if (SysCalls().fchmod(fd_, mode) != 0) return OsFailure("Cannot set the permissions of", path_, errno);
        return IoStatus::Success();
    }

    IoStatus SetOwner(uid_t owner, gid_t group) {
        if (SysCalls().fchown(fd_, owner, group) != 0) return OsFailure("Cannot set the owner of", path_, errno);
        return IoStatus::Success();
    }

    // Flushes the file's data and its attributes (or a folder's entries) to the disk.
    IoStatus Sync() {
        int rc;
        do {
            rc = SysCalls().fsync(fd_);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) return OsFailure("Cannot flush", path_, errno);
        return IoStatus::Success();
    }

    // Flushes the file's data, and of its attributes what reading the data back needs
    // (its length), to the disk.
    IoStatus DataSync() {
        int rc;
        do {
            rc = SysCalls().fdatasync(fd_);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) return OsFailure("Cannot flush", path_, errno);
        return IoStatus::Success();
    }

    IoStatus Length(long long* length) {
        struct stat st {};
        if (SysCalls().fstat(fd_, &st) != 0) return OsFailure("Cannot examine", path_, errno);
        *length = static_cast<long long>(st.st_size);
        return IoStatus::Success();
    }

    // Reads up to `size` bytes at `offset`; what lies past the end of the file is left
    // as the caller filled it. *got (when given) receives the number of bytes read.
    IoStatus ReadAt(unsigned char* buffer, std::size_t size, long long offset,
                    std::size_t* got = nullptr) {
        std::size_t done = 0;
        if (got) *got = 0;
        while (done < size) {
            const ssize_t n = SysCalls().pread(fd_, buffer + done, size - done,
                                      static_cast<off_t>(offset + static_cast<long long>(done)));
            if (n < 0) {
                if (errno == EINTR) continue;
                return OsFailure("Cannot read", path_, errno);
            }
            if (n == 0) break;  // end of file
            done += static_cast<std::size_t>(n);
            if (got) *got = done;
        }
        return IoStatus::Success();
    }

    IoStatus WriteAt(const unsigned char* buffer, std::size_t size, long long offset) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = SysCalls().pwrite(fd_, buffer + done, size - done,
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

    // Writes like WriteAt, but a write that fails part way (the disk is full) leaves the
    // file as it was: the bytes it writes over are read first and put back, and a file
    // it made longer is cut back to its old length; neither needs new room on the disk.
    // The file must be open for reading too when the write lands on bytes it holds.
    // When putting back fails as well, the failure has restoreFailed set.
    IoStatus WriteAtOrRestore(const unsigned char* buffer, std::size_t size, long long offset) {
        return WriteAtRestoring(buffer, size, offset, false);
    }

    // Writes like WriteAtOrRestore and then flushes the file's data to the disk before
    // it reports success. A failed flush is a failure like a failed write: the old bytes
    // are put back and flushed in their turn.
    IoStatus WriteAtDurably(const unsigned char* buffer, std::size_t size, long long offset) {
        return WriteAtRestoring(buffer, size, offset, true);
    }

    // Sets the file's length, cutting off or adding zero bytes at its end.
    IoStatus Truncate(long long length) {
        int rc;
        do {
            rc = SysCalls().ftruncate(fd_, static_cast<off_t>(length));
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) return OsFailure("Cannot set the length of", path_, errno);
        return IoStatus::Success();
    }

    // Takes an advisory lock (flock); *error (when given) receives the reason it failed.
    IoStatus Lock(int operation, int* error = nullptr) {
        int rc;
        do {
            rc = SysCalls().flock(fd_, operation);
        } while (rc != 0 && errno == EINTR);
        if (error) *error = rc != 0 ? errno : 0;
        if (rc != 0) return OsFailure("Cannot lock", path_, errno);
        return IoStatus::Success();
    }

    // Opens (or creates) the file at `path` for an append, under an exclusive lock that
    // keeps two writers from counting the same length and writing over each other
    // (closing the file releases it; where the file system has no locks, the append goes
    // on without one), and gives its length.
    IoStatus OpenForAppending(const std::string& path, long long* length) {
        if (IoStatus st = Open(path, O_RDWR | O_CREAT, 0644); !st) return st;
        int lockError = 0;
        if (IoStatus st = Lock(LOCK_EX, &lockError); !st && !NoLocksHere(lockError)) return st;
        return Length(length);
    }

    IoStatus Close() {
        const int fd = fd_;
        fd_ = -1;
        if (fd >= 0 && SysCalls().close(fd) != 0 && errno != EINTR)
            return OsFailure("Cannot close", path_, errno);
        return IoStatus::Success();
    }

private:
    static int OpenRetrying(const std::string& path, int flags, mode_t mode) {
        int fd;
        do {
            fd = SysCalls().open(path.c_str(), flags, mode);
        } while (fd < 0 && errno == EINTR);
        return fd;
    }

    IoStatus WriteAtRestoring(const unsigned char* buffer, std::size_t size, long long offset,
                              bool durably) {
        long long length = 0;
        if (IoStatus st = Length(&length); !st) return st;
        const long long end = offset + static_cast<long long>(size);
        const long long overlap = std::min(end, length) - offset;
        std::vector<unsigned char> old(static_cast<std::size_t>(std::max(overlap, 0LL)));
        if (IoStatus st = ReadAt(old.data(), old.size(), offset); !st) return st;
        IoStatus written = WriteAt(buffer, size, offset);
        if (written && durably) written = DataSync();
        if (written) return written;
        bool restored = WriteAt(old.data(), old.size(), offset).ok;
        if (end > length) restored = Truncate(length).ok && restored;
        if (restored && durably) restored = DataSync().ok;
        written.restoreFailed = !restored;
        return written;
    }

    IoStatus FailAndClose(const std::string& what, int err) {
        SysCalls().close(fd_);
        fd_ = -1;
        return OsFailure(what, path_, err);
    }

    IoStatus RefuseNotRegular() {
        if (fd_ >= 0) SysCalls().close(fd_);
        fd_ = -1;
        notRegular_ = true;
        return NotRegularFailure(path_);
    }

    // A non-blocking open fails with ENXIO for a pipe that has no reader and for a
    // socket, and with ENODEV for a device that is not there: none is a regular file.
    IoStatus OpenFailure(int err) {
        if (err == ENXIO || err == ENODEV) return RefuseNotRegular();
        return OsFailure("Cannot open", path_, err);
    }

    int fd_ = -1;
    std::string path_;
    bool notRegular_ = false;
};

}  // namespace quorvel::detail
