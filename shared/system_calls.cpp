/*
 * Holds the table of the system's own file calls and an atomic pointer to the table in use.
 * SysCalls reads that pointer on every call. ScopedSystemCalls swaps in its own copy of a
 * replacement and puts the earlier pointer back when it is destroyed.
 */
#include "system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>

namespace quorvel {

namespace {

// open and fcntl are variadic, so fixed three-argument lambdas give them the table's signatures.
const SystemCalls kReal = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::pread,
    ::pwrite,
    ::write,
    ::fsync,
    ::fdatasync,
    ::close,
    ::rename,
    ::link,
    ::unlink,
    ::ftruncate,
    ::truncate,
    ::mkostemp,
    ::fchmod,
    ::fchown,
    ::flock,
    [](int fd, struct stat* info) { return ::fstat(fd, info); },
    [](const char* path, struct stat* info) { return ::stat(path, info); },
    [](const char* path, struct stat* info) { return ::lstat(path, info); },
    ::access,
    [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
    ::opendir,
    ::readdir,
    ::closedir,
};

std::atomic<const SystemCalls*> g_current{&kReal};

}  // namespace

const SystemCalls& RealSystemCalls() { return kReal; }

const SystemCalls& SysCalls() { return *g_current.load(std::memory_order_acquire); }

// table_ is declared before previous_, so the copy is complete before its address is published by
// the exchange.
ScopedSystemCalls::ScopedSystemCalls(const SystemCalls& replacement)
    : table_(replacement), previous_(g_current.exchange(&table_, std::memory_order_acq_rel)) {}

// This restores the pointer saved at construction, so destroying nested replacements out of order
// would bring back a table that has already gone.
ScopedSystemCalls::~ScopedSystemCalls() { g_current.store(previous_, std::memory_order_release); }

}  // namespace quorvel
