// The code page conversions and the path helpers on any bytes.
#include "codepage.h"
#include "fuzz_support.h"
#include "paths.h"

using namespace quorvel;

namespace {

// Each byte string read as code page 1252 must convert to UTF-8 and back unchanged, and the same
// bytes read as UTF-8 must convert to no more bytes than they hold.
void CheckCodePage(const std::string& bytes) {
    fuzz::Check(Utf8ToCp1252(Cp1252ToUtf8(bytes)) == bytes, "every byte survives a round trip");
    // Any text converts; each character gives one byte at most.
    const std::string back = Utf8ToCp1252(bytes);
    fuzz::Check(back.size() <= bytes.size(), "one byte per character at most");
    // What the UTF-8 conversion gives is itself code page text, so it must also survive a round
    // trip.
    fuzz::Check(Utf8ToCp1252(Cp1252ToUtf8(back)) == back, "converted text survives a round trip");
}

// Both forward and back slashes count as separators here.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Splits at the last separator: "a/b\\c.tst" gives the file "c.tst" and the folder "a/b", without
// the separator between them.
void CheckPaths(const std::string& path, const std::string& name) {
    const std::string file = FileNameOf(path);
    const std::string folder = DirectoryOf(path);
    fuzz::Check(file.find_first_of("/\\") == std::string::npos, "a file name holds no separator");
    fuzz::Check(path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0,
                "the file name ends the path");
    if (file.size() < path.size()) {
        fuzz::Check(IsSeparator(path[path.size() - file.size() - 1]), "a separator stands before the name");
        fuzz::Check(folder == path.substr(0, path.size() - file.size() - 1), "the folder is what stands before");
    } else {
        fuzz::Check(folder.empty(), "no separator, no folder");
    }

    // The name follows the folder after exactly one "/".
    const std::string joined = JoinPath(path, name);
    // Strips the name's leading slashes; when the name is all slashes, find_first_not_of gives
    // npos, and min turns that into an empty name ("//x" gives "x", "///" gives "").
    const std::string bare = name.substr(std::min(name.find_first_not_of('/'), name.size()));
    // With no folder the name is taken as it stands, leading slashes included.
    if (path.empty()) {
        fuzz::Check(joined == name, "no folder, the name alone");
    } else {
        // A path already ending in '/' gets no second one: "a/" with "/b" gives "a/b", and "a"
        // with "b" also gives "a/b"; a trailing backslash still gets a '/'.
        const std::size_t slash = path.back() == '/' ? 0 : 1;
        fuzz::Check(joined.size() == path.size() + slash + bare.size() && joined.rfind(path, 0) == 0 &&
                        joined[path.size() + slash - 1] == '/' &&
                        joined.compare(path.size() + slash, bare.size(), bare) == 0,
                    "folder, one separator, name");
    }

    // "dir/quiz.tst" gives "quiz"; a file name shorter than four characters comes back whole.
    const std::string test = TestNameOf(path);
    fuzz::Check(test == (file.size() < 4 ? file : file.substr(0, file.size() - 4)),
                "the test name is the file name without its last four characters");
    // Four characters are cut from the end of the whole path, whether or not they hold a dot:
    // "a/q.tst" with ".bak" gives "a/q.bak", and "ab" with ".bak" gives "ab.bak".
    const std::string renamed = WithExtension(path, name);
    const std::size_t kept = path.size() < 4 ? path.size() : path.size() - 4;
    fuzz::Check(renamed == path.substr(0, kept) + name, "the extension replaces the last four characters");

    // Only names the helper accepts are checked, and such a name joined to a folder must read back
    // as that same file name.
    const bool usable = IsUsableInFileName(name);
    if (usable) {
        fuzz::Check(!name.empty() && name != "." && name != "..", "a usable name is a name");
        fuzz::Check(name.find_first_of("/\\:*?\"<>|") == std::string::npos, "a usable name has no reserved character");
        fuzz::Check(FileNameOf(JoinPath("folder", name)) == name, "a usable name stays one name");
    }
}

}  // namespace

// The input's first byte is the name's length, the name follows, and the rest is the path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string name = in.ShortText();
    const std::string path = in.Rest();
    CheckCodePage(path);
    CheckCodePage(name);
    CheckPaths(path, name);
    return 0;
}
