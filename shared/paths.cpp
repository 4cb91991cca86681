// Path helpers and case-insensitive lookups in folders.
#include "paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "file_io.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Splits on either separator, so a name written with "\" on another system splits too; npos when
// the path holds neither.
std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// Only A to Z are folded, so bytes of other letters, including multibyte UTF-8, must match
// exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The names in `folder` that equal `name` ignoring case, of entries that are
// folders (wantFolder) or not, sorted so that the choice does not depend on the
// order the system lists them in.
std::vector<std::string> MatchesIgnoringCase(const std::string& folder, const std::string& name,
                                             bool wantFolder) {
    std::vector<std::string> found;
    std::error_code ec;
    // An empty folder means the current one, as a bare name would.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    // A folder that cannot be opened gives no matches rather than an error.
    if (ec) return found;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A failed step ends the listing but keeps what was found so far.
        if (ec) break;
        const std::string entryName = it->path().filename().string();
        if (!EqualIgnoringCase(entryName, name)) continue;
        std::error_code typeEc;
        const bool isFolder = it->is_directory(typeEc);
        // An entry whose kind cannot be told is left out.
        if (typeEc) continue;
        if (isFolder == wantFolder) found.push_back(entryName);
    }
    // Byte order puts capitals first: for "help", both "HELP" and "Help" match, and "HELP" is
    // chosen because 'E' sorts before 'e'.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    const std::size_t sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t sep = LastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // With no folder, the name is returned as it is, so it stays relative instead of becoming
    // "/name".
    if (folder.empty()) return name;
    std::size_t skip = 0;
    while (skip < name.size() && name[skip] == '/') ++skip;
    // Leading slashes of the name are skipped, so "a/" and "/b" give "a/b", not "a//b".
    if (folder.back() == '/') return folder + name.substr(skip);
    return folder + "/" + name.substr(skip);
}

std::string TestNameOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    // The extension is not checked: "dir/case1.tst" gives "case1", and "dir/readme" gives "re".
    return name.size() < 4 ? name : name.substr(0, name.size() - 4);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    // A path shorter than four characters keeps all of it: "ab" with ".txt" gives "ab.txt".
    if (path.size() < 4) return path + extension;
    return path.substr(0, path.size() - 4) + extension;
}

std::optional<std::string> FindFolderIgnoringCase(const std::string& parent,
                                                  const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string exact = JoinPath(parent, name);
    // The exact name is tried first, so the folder is listed only when the case differs.
    if (FolderExists(exact)) return exact;
    const auto found = MatchesIgnoringCase(parent, name, true);
    if (found.empty()) return std::nullopt;
    return JoinPath(parent, found.front());
}

std::string FindOrCreateFolder(const std::string& parent, const std::string& name,
                               bool* created) {
    if (created) *created = false;
    if (auto existing = FindFolderIgnoringCase(parent, name)) return *existing;
    const std::string path = JoinPath(parent, name);
    std::error_code ec;
    // create_directory reports false for a folder that already exists, so *created is set only
    // when this call made it.
    const bool made = fs::create_directory(path, ec);
    if (created) *created = made && !ec;
    return path;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& folder,
                                                const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string exact = JoinPath(folder, name);
    if (FileExists(exact)) return exact;
    const auto found = MatchesIgnoringCase(folder, name, false);
    if (found.empty()) return std::nullopt;
    return JoinPath(folder, found.front());
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Anything but a folder counts, so a pipe or a device is reported as a file here.
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && !ec;
}

IoStatus ReadWholeFile(const std::string& path, std::string* bytes, std::size_t limit) {
    bytes->clear();
    detail::Fd fd;
    long long length = 0;
    IoStatus st = fd.Open(path, O_RDONLY);
    if (st) st = fd.Length(&length);
    if (!st) return st;
    // The length only sizes the first read: the file may grow or shrink while it is
    // read, and a file that tells no length (as some system files do) is read all the
    // same, in steps, up to the limit. One byte more than the length finds the end of
    // the file without a second read.
    constexpr std::size_t kStep = 64 * 1024;
    const auto known = static_cast<unsigned long long>(std::max(length, 0LL));
    // One byte more than the known length: a 1000-byte file gives wanted 1001, the read returns
    // 1000, which is fewer than wanted, and the loop ends after one read. A limit of 0 skips the
    // loop.
    std::size_t wanted = static_cast<std::size_t>(std::min<unsigned long long>(limit, known + 1));
    std::string data;
    while (wanted > 0) {
        const std::size_t before = data.size();
        data.resize(before + wanted);
        std::size_t got = 0;
        st = fd.ReadAt(reinterpret_cast<unsigned char*>(data.data() + before), wanted,
                       static_cast<long long>(before), &got);
        // The string is cut back to the bytes actually read before the status is checked, so it
        // never holds unread filler.
        data.resize(before + got);
        if (!st) return st;
        if (got < wanted) break;  // the end of the file
        // At the limit, wanted becomes 0 and the loop ends. Until then, reads go on in 64 KiB
        // steps.
        wanted = std::min(limit - data.size(), kStep);
    }
    // A failed close is reported, and *bytes stays empty.
    if (st = fd.Close(); !st) return st;
    *bytes = std::move(data);
    return IoStatus::Success();
}

bool IsRegularFileWithin(const std::string& path, long long maxLength) {
    struct stat st {};
    // stat follows links, so a link to a small regular file passes.
    return SysCalls().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<long long>(st.st_size) <= maxLength;
}

bool IsUsableInFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // The control characters and DEL are refused. Because the NUL byte is refused here, strchr
        // below never matches the string's terminator.
        if (c < 32 || c == 127) return false;
        if (std::strchr("/\\:*?\"<>|", ch) != nullptr) return false;
    }
    return true;
}

std::string HelpPageIn(const std::string& workingFolder, const std::string& pageName) {
    const std::string helpFolder =
        FindFolderIgnoringCase(workingFolder, "help").value_or(JoinPath(workingFolder, "help"));
    return FindFileIgnoringCase(helpFolder, pageName).value_or(JoinPath(helpFolder, pageName));
}

unsigned CurrentUmask() {
    // From /proc without touching it, else by setting it and putting it back.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return mask & 0777;
    }
    // umask sets a new mask and returns the old one, so a second call puts the old mask back. The
    // mask is changed for the whole process meanwhile.
    const mode_t mask = ::umask(0022);
    ::umask(mask);
    return mask;
}

IoStatus RegularFilesIn(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                        std::vector<std::string>* names) {
    names->clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return IoStatus::Failure("Cannot read the folder " + folder + ": " + ec.message());
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // wanted is asked first. is_regular_file follows links, and an error there counts as
        // false, so that entry is left out.
        if (wanted(name) && entry.is_regular_file(typeError)) names->push_back(name);
    }
    std::sort(names->begin(), names->end());
    return IoStatus::Success();
}

}  // namespace quorvel
