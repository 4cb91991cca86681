#include "instructions.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "test_properties.h"  // LoadsEncrypted

namespace quorvel::builder {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// A new file's name is made from at most this much of the old one's, well within the
// longest name a folder takes.
constexpr std::size_t kMaxNamePart = 200;

// ---- Texts ----

// A stored value as a line shows it: up to its first zero byte, without surrounding blanks.
std::string ValueText(std::string_view stored) {
    return Trim(stored.substr(0, std::min(stored.find('\0'), stored.size())));
}

void AddLine(std::string* block, std::string_view line) {
    block->append(line);
    block->append(kCrLf);
}

// "\n" to CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// ---- The file ----

IoStatus Reason(int err) { return IoStatus::Failure(std::strerror(err)); }
IoStatus NotARegularFile() { return IoStatus::Failure("It is not a regular file."); }

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// An open descriptor, closed on every path.
class ScopedFd {
public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    ~ScopedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; false (errno set) when the system reports an error.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0 || errno == EINTR;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// The file a save replaces: the target of a link, else `path` itself.
std::string ReplacedFile(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    return real ? std::string(real.get()) : path;
}

// The folder of `path` as the system sees it ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a save may replace what stands at `path`, and with which permissions.
IoStatus CheckReplaceable(const std::string& path, struct stat* old, bool* exists) {
    *exists = ::stat(path.c_str(), old) == 0;
    if (!*exists) return errno == ENOENT ? IoStatus::Success() : Reason(errno);
    if (!S_ISREG(old->st_mode)) return NotARegularFile();
    // A file marked read-only stays as it is, even for a user the system would let
    // replace it.
    if ((old->st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        return IoStatus::Failure("The file is read-only or access was denied.");
    return IoStatus::Success();
}

// The new file beside the old one: removed again unless it has replaced it.
class NewText {
public:
    explicit NewText(const std::string& target) : target_(target) {
        const std::size_t slash = target.rfind('/');
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        path_ = target.substr(0, slash == std::string::npos ? 0 : slash + 1) + "." +
                name.substr(0, kMaxNamePart) + ".XXXXXX";
    }
    NewText(const NewText&) = delete;
    NewText& operator=(const NewText&) = delete;
    ~NewText() {
        if (fd_ < 0 && !made_) return;
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
    }

    // Writes `bytes` into a new file with the old file's permissions (a new file's
    // follow the process's mask) and flushes it to the disk.
    IoStatus write(const std::string& bytes, const struct stat* old) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) return Reason(errno);
        made_ = true;
        if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()))
            (void)::fchown(fd_, old->st_uid, old->st_gid);  // a user may not give a file away
        if (::fchmod(fd_, old ? old->st_mode & 07777 : NewFileMode()) != 0) return Reason(errno);
        if (!WriteAll(fd_, bytes) || !SyncRetrying(fd_)) return Reason(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return Reason(errno);
        return IoStatus::Success();
    }

    IoStatus replaceTarget() {
        if (::rename(path_.c_str(), target_.c_str()) != 0) return Reason(errno);
        renamed_ = true;
        return IoStatus::Success();
    }

private:
    static mode_t NewFileMode() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool made_ = false;
    bool renamed_ = false;
};

}  // namespace

// ---- Texts ----

std::string ReadTestOwner(const std::string& path) {
    TestRecord header{};
    if (!ReadTestRecord(path, 1, &header)) return {};
    return ValueText(DecryptField(FieldText(header::Owner(header))));
}

std::string PropertiesFillBlock(const TestRecord& header, const std::string& testName,
                                const std::string& owner) {
    const std::string stars(60, '*');
    std::string block;
    for (const std::string& line : {stars, testName, "Created by : " + owner, stars,
                                    std::string(), std::string("INSTRUCTIONS"), std::string()})
        AddLine(&block, line);
    if (OptionOn(header, kSameNumQs))
        AddLine(&block, "> This test is a total of " +
                            ValueText(FieldText(header::QuestionsToAsk(header))) + " questions.");
    AddLine(&block, OptionOn(header, kDontShuffle)
                        ? "> Questions are presented in the same order."
                        : "> Questions are shuffled each time you take this test.");
    AddLine(&block, OptionOn(header, kAllowPrint) ? "> Printing is enabled."
                                                  : "> Printing is disabled.");
    // Exit is tested against "0": a position never saved yields no line.
    if (OptionChar(header, kAllowExit) == '0')
        AddLine(&block, "> You will be unable to exit this test before finishing.");
    if (OptionOn(header, kAllowViewRealTimeScore))
        AddLine(&block, "> A score graph will be shown with your accumulative score as you take the test.");
    if (OptionOn(header, kAllowEndScore))
        AddLine(&block, "> Upon finishing, your score will be displayed.");
    if (OptionOn(header, kTimeLimit)) {
        AddLine(&block, "> There is a time limit on this test.");
        block += "    You have " + ValueText(std::string_view(header.Options + 11, 4)) +
                 " seconds per question.";
    }
    return block;
}

std::string PropertiesFillBlockFor(const std::string& testPath) {
    TestRecord header{};
    if (!ReadTestRecord(testPath, 1, &header)) header = TestRecord{};
    // The owner is deciphered as the test's own header says, whatever test the rest
    // of the builder has at hand; the name becomes file text like the rest.
    const std::string owner =
        ValueText(DecryptField(FieldText(header::Owner(header)), LoadsEncrypted(header)));
    return PropertiesFillBlock(header, Utf8ToCp1252(TestNameOf(testPath)), owner);
}

std::string SavedInstructionsText(const std::string& boxText) {
    return WithCrLf(boxText) + std::string(kCrLf);
}

std::string FilledInstructionsText(const std::string& boxText, const std::string& block) {
    const std::string text = boxText.empty() ? std::string() : SavedInstructionsText(boxText);
    return text + block + std::string(kCrLf);
}

std::string InstructionsBoxText(const std::string& fileBytes) {
    std::string out;
    out.reserve(fileBytes.size());
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') continue;
        out += fileBytes[i];
    }
    return out;
}

// ---- The file ----

IoStatus EnsureInstructionsFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? IoStatus::Success() : NotARegularFile();
    if (errno != ENOENT) return Reason(errno);
    // O_EXCL: a link, even one that leads nowhere, is not followed.
    ScopedFd fd(OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0666));
    if (fd.get() < 0) return Reason(errno);
    return fd.close() ? IoStatus::Success() : Reason(errno);
}

IoStatus ReadInstructionsFile(const std::string& path, std::string* bytes, std::size_t limit) {
    bytes->clear();
    // The core opens regular files only, without waiting on anything. One byte more
    // than the limit tells a file too long to be read whole: it is not taken at all,
    // so that a save can never write it back shortened.
    std::string data;
    if (IoStatus st = ReadWholeFile(path, &data, limit + 1); !st) return st;
    if (data.size() > limit) return Reason(EFBIG);
    *bytes = std::move(data);
    return IoStatus::Success();
}

IoStatus WriteInstructionsFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return Reason(ENOENT);
    const std::string target = ReplacedFile(path);
    struct stat old {};
    bool exists = false;
    if (IoStatus st = CheckReplaceable(target, &old, &exists); !st) return st;
    NewText text(target);
    if (IoStatus st = text.write(bytes, exists ? &old : nullptr); !st) return st;
    if (IoStatus st = text.replaceTarget(); !st) return st;
    // The new text is in place; flushing the folder makes the rename last. A failure
    // there changes nothing the user can act on.
    ScopedFd folder(OpenRetrying(FolderOf(target), O_RDONLY | O_DIRECTORY));
    if (folder.get() >= 0) SyncRetrying(folder.get());
    return IoStatus::Success();
}

}  // namespace quorvel::builder
