// Internal to the core library: the new file a whole-file write goes through. Its bytes
// go to a hidden file beside the one they replace (".Name.XXXXXX"), which is flushed to
// the disk and only then renamed over the old one, so that a reader, and a disk that
// fails half way, see the old file or the new one and never a mixture.
//
// A writer holds an exclusive lock (flock) on its new file while it works. A writer
// killed half way leaves its new file behind, unlocked: the next writer of the same
// name removes such leftovers before it starts, and spares those another live writer
// still holds locked.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "file_io.h"
#include "io_status.h"

namespace quorvel::detail {

// The folder of `path` as the system sees it ("." for a bare name).
std::string FolderOf(const std::string& path);

// True when `name` (a name in a folder, without it) is a new file made for `target`:
// "." + the target's name (its first 200 characters) + "." + six letters or digits.
bool IsNewFileNameFor(const std::string& name, const std::string& target);

// Removes the leftovers of earlier writers of `target`: the regular files whose names
// IsNewFileNameFor tells, that this process can lock exclusively without waiting. A
// file another writer holds locked, and one whose lock the file system cannot tell
// (it offers no locks), is left alone. Nothing it cannot do is an error.
void RemoveLeftoversOf(const std::string& target);

// The new file for `target`: removed again unless it has taken the target's place.
class NewFile {
public:
    explicit NewFile(const std::string& target);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the file, locks it, and gives it `like`'s permission bits and, where the
    // system allows it, `like`'s owner and group (a user may not give a file away: it
    // stays theirs). Where the file system offers no locks, the file stays unlocked.
    IoStatus Create(const struct stat& like);
    Fd& fd() { return fd_; }
    const std::string& path() const { return path_; }

    // Flushes the file's data and attributes to the disk: do it before placing it.
    IoStatus Flush() { return fd_.Sync(); }

    // Renames the file over the target. On success the file is the target, and is closed
    // (a close that fails after the flush loses nothing).
    IoStatus Replace();
    // Puts the file under the target's name only when no file holds that name: a hard
    // link, then the new file's own name removed; a file system without hard links gets
    // a look at the name and a rename instead. A taken name fails with EEXIST.
    IoStatus PlaceOnFreeName();

private:
    void Placed();

    std::string target_;
    std::string path_;
    Fd fd_;
    bool created_ = false;
    bool placed_ = false;
};

// The old file kept under a second, hidden name while a new one takes its place, so
// that a failure after that can put it back: a hard link to it, or where the file
// system has none, a flushed copy. Removed when destroyed unless it was put back.
class KeptFile {
public:
    explicit KeptFile(const std::string& target) : target_(target) {}
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Keeps the file at the target, whose examined state is `info`.
    IoStatus Keep(const struct stat& info);
    // Renames the kept file back over the target.
    IoStatus PutBack();

private:
    std::string target_;
    std::string path_;  // the second name, when a link
    Fd lock_;           // holds the kept file locked against other writers' clean-up
    std::unique_ptr<NewFile> copy_;
    bool linked_ = false;
    bool putBack_ = false;
};

// The permission bits, owner and group a file made new by the user gets.
struct stat FreshFileLike(mode_t permissions = 0666);

// Flushes and closes the folder after a rename in it. The renamed file is in place
// whatever happens: a failure is reported as success with `unflushed` set, the message
// and error telling why.
IoStatus FinishAfterRename(Fd& folder);

// Whether a failed link means the file system has no hard links.
bool NoHardLinks(int error);

}  // namespace quorvel::detail
