// The system calls the core makes on files, reached through one table so that a test
// can stand in for the disk: make a write fail with "no space left", a flush fail with
// an I/O error, a rename fail, and see what the core leaves behind.
//
// Every file access of the core's readers and writers goes through SysCalls(): the
// file descriptors of file_io.h, the new file, flush and rename of a whole-file write,
// the info file, the score log. Without a replacement the table holds the system's own
// calls and nothing changes.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel {

// The calls, with the system's signatures (the variadic open and fcntl take their
// third argument always).
struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t size, off_t offset);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*ftruncate)(int fd, off_t length);
    int (*truncate)(const char* path, off_t length);
    int (*mkostemp)(char* pattern, int flags);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*flock)(int fd, int operation);
    int (*fstat)(int fd, struct stat* info);
    int (*stat)(const char* path, struct stat* info);
    int (*lstat)(const char* path, struct stat* info);
    int (*access)(const char* path, int mode);
    int (*fcntl)(int fd, int command, int argument);
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* folder);
    int (*closedir)(DIR* folder);
};

// The system's own calls.
const SystemCalls& RealSystemCalls();

// The table in use: the system's calls unless a ScopedSystemCalls replaces them.
const SystemCalls& SysCalls();

// Replaces the table while it lives (tests only); the table it replaced comes back when
// it is destroyed. Replacements nest; destroy them in the reverse order of making them.
// The replacement is meant for one thread at a time: the calls of other threads go
// through whichever table is in place at the moment.
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(const SystemCalls& replacement);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

    // The table that was in place before this one: a replacement passes the calls it
    // does not change on to it.
    const SystemCalls& previous() const { return *previous_; }

private:
    SystemCalls table_;
    const SystemCalls* previous_;
};

}  // namespace quorvel
