// The new file of a whole-file write, its placing, the old file kept meanwhile, and the
// clean-up of what earlier writers left behind.
#include "new_file.h"

#include <algorithm>
#include <vector>

#include "paths.h"

namespace quorvel::detail {

namespace {

// The part of the target's name the new file's name is made from stays well within the
// longest name a folder takes.
constexpr std::size_t kMaxNamePart = 200;
// The random part mkostemp fills in.
constexpr std::size_t kUniquePart = 6;
// The most leftovers one writer removes: a folder never holds more of one name unless
// something else is wrong, and the next writer takes the rest.
constexpr std::size_t kMaxLeftovers = 256;

// The folder part of `path` with its slash ("" for a bare name), and the name.
std::string PrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".name.XXXXXX" next to the target: hidden, and unique once mkostemp fills it in.
std::string NewFilePattern(const std::string& target) {
    return PrefixOf(target) + "." + NameOf(target).substr(0, kMaxNamePart) + ".XXXXXX";
}

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Removes one leftover when this process can lock it: a live writer holds its own.
void RemoveIfUnlocked(const std::string& path) {
    const SystemCalls& sys = SysCalls();
    struct stat named {};
    if (sys.lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    const int fd = sys.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return;
    struct stat opened {};
    const bool same = sys.fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
                      opened.st_ino == named.st_ino;
    if (same && sys.flock(fd, LOCK_EX | LOCK_NB) == 0) sys.unlink(path.c_str());
    sys.close(fd);
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsNewFileNameFor(const std::string& name, const std::string& target) {
    const std::string part = NameOf(target).substr(0, kMaxNamePart);
    if (name.size() != part.size() + 2 + kUniquePart) return false;
    if (name[0] != '.' || name.compare(1, part.size(), part) != 0 || name[part.size() + 1] != '.')
        return false;
    return std::all_of(name.end() - kUniquePart, name.end(), IsLetterOrDigit);
}

void RemoveLeftoversOf(const std::string& target) {
    const SystemCalls& sys = SysCalls();
    std::vector<std::string> found;
    if (DIR* folder = sys.opendir(FolderOf(target).c_str())) {
        while (found.size() < kMaxLeftovers) {
            const dirent* entry = sys.readdir(folder);
            if (!entry) break;
            if (IsNewFileNameFor(entry->d_name, target)) found.emplace_back(entry->d_name);
        }
        sys.closedir(folder);
    }
    for (const std::string& name : found) RemoveIfUnlocked(PrefixOf(target) + name);
}

// ---- NewFile ----

NewFile::NewFile(const std::string& target) : target_(target), path_(NewFilePattern(target)) {}

NewFile::~NewFile() {
    if (!created_ || placed_) return;
    fd_.Close();
    SysCalls().unlink(path_.c_str());
}

IoStatus NewFile::Create(const struct stat& like) {
    IoStatus st = fd_.CreateUnique(&path_);
    created_ = st.ok;
    if (!st) return st;
    // The lock keeps other writers' clean-up away; without it the file is still ours.
    (void)fd_.Lock(LOCK_EX | LOCK_NB);
    if (like.st_uid != ::geteuid() || like.st_gid != ::getegid())
        fd_.SetOwner(like.st_uid, like.st_gid);  // before the permissions: it may clear some
    return fd_.SetPermissions(like.st_mode & 07777);
}

void NewFile::Placed() {
    placed_ = true;
    (void)fd_.Close();  // flushed before placing: a failed close loses nothing
}

IoStatus NewFile::Replace() {
    if (SysCalls().rename(path_.c_str(), target_.c_str()) != 0)
        return OsFailure("Cannot replace " + target_ + " by", path_, errno);
    Placed();
    return IoStatus::Success();
}

bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV || error == EMLINK;
}

IoStatus NewFile::PlaceOnFreeName() {
    const SystemCalls& sys = SysCalls();
    if (sys.link(path_.c_str(), target_.c_str()) == 0) {
        // The target is in place. Should its second name stay, the next writer's
        // clean-up removes it.
        sys.unlink(path_.c_str());
        Placed();
        return IoStatus::Success();
    }
    const int err = errno;
    const bool noLinks = NoHardLinks(err);
    struct stat st {};
    if (!noLinks || sys.lstat(target_.c_str(), &st) == 0)
        return OsFailure("Cannot create", target_, noLinks ? EEXIST : err);
    return Replace();
}

// ---- KeptFile ----

KeptFile::~KeptFile() {
    if (linked_ && !putBack_) SysCalls().unlink(path_.c_str());
    // A copy not put back is removed by its own destructor.
}

IoStatus KeptFile::Keep(const struct stat& info) {
    const SystemCalls& sys = SysCalls();
    // A free hidden name: made by mkostemp, then given up for the link.
    {
        std::string name = NewFilePattern(target_);
        Fd placeholder;
        if (IoStatus st = placeholder.CreateUnique(&name); !st) return st;
        (void)placeholder.Close();
        if (sys.unlink(name.c_str()) != 0) return OsFailure("Cannot remove", name, errno);
        if (sys.link(target_.c_str(), name.c_str()) == 0) {
            path_ = name;
            linked_ = true;
            // Locked like a new file, so that another writer's clean-up spares it.
            if (lock_.Open(path_, O_RDONLY)) (void)lock_.Lock(LOCK_EX | LOCK_NB);
            return IoStatus::Success();
        }
        const int err = errno;
        if (!NoHardLinks(err)) return OsFailure("Cannot keep " + target_ + " as", name, err);
    }
    // No hard links here: a copy of the bytes.
    Fd old;
    IoStatus st = old.Open(target_, O_RDONLY);
    if (!st) return st;
    copy_ = std::make_unique<NewFile>(target_);
    st = copy_->Create(info);
    std::vector<unsigned char> buffer(256 * 1024);
    for (long long offset = 0; st && offset < static_cast<long long>(info.st_size);) {
        std::size_t got = 0;
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(buffer.size()), info.st_size - offset));
        st = old.ReadAt(buffer.data(), wanted, offset, &got);
        if (st && got == 0) break;  // the file became shorter meanwhile
        if (st) st = copy_->fd().WriteAt(buffer.data(), got, offset);
        offset += static_cast<long long>(got);
    }
    if (st) st = copy_->Flush();
    return st;
}

IoStatus KeptFile::PutBack() {
    if (copy_) {
        IoStatus st = copy_->Replace();
        putBack_ = st.ok;
        return st;
    }
    if (SysCalls().rename(path_.c_str(), target_.c_str()) != 0)
        return OsFailure("Cannot put back " + target_ + " from", path_, errno);
    putBack_ = true;
    return IoStatus::Success();
}

// ---- After the rename ----

struct stat FreshFileLike(mode_t permissions) {
    struct stat fresh {};
    fresh.st_uid = ::geteuid();
    fresh.st_gid = ::getegid();
    fresh.st_mode = permissions & ~static_cast<mode_t>(CurrentUmask());
    return fresh;
}

IoStatus FinishAfterRename(Fd& folder) {
    const IoStatus synced = folder.Sync();
    const IoStatus closed = folder.Close();
    IoStatus result = IoStatus::Success();
    if (!synced || !closed) {
        const IoStatus& failure = !synced ? synced : closed;
        result.unflushed = true;
        result.message = failure.message;
        result.error = failure.error;
    }
    return result;
}

}  // namespace quorvel::detail
