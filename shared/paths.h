// Path helpers. Paths use "/"; names written on other systems may hold "\".
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io_status.h"

namespace quorvel {

// The characters after the last "/" or "\" (the whole text when there is neither);
// a path ending in a separator gives an empty text.
std::string FileNameOf(const std::string& path);
// The characters before the last "/" or "\", without it (empty when there is none).
std::string DirectoryOf(const std::string& path);
// folder + "/" + name (no doubled separator).
std::string JoinPath(const std::string& folder, const std::string& name);
// The file name without its last four characters (".tst"); the whole name if shorter.
std::string TestNameOf(const std::string& path);
// `path` with its last four characters replaced by `extension` (".txt", ".ini").
std::string WithExtension(const std::string& path, const std::string& extension);

// An existing subfolder of `parent` whose name equals `name` ignoring letter case
// (the exact name preferred), as a full path.
std::optional<std::string> FindFolderIgnoringCase(const std::string& parent,
                                                  const std::string& name);
// The existing folder found as above, or `parent`/`name` newly created (one level).
// Creating may fail; the path is returned all the same, and *created tells.
std::string FindOrCreateFolder(const std::string& parent, const std::string& name,
                               bool* created = nullptr);
// A file in `folder`: the exact name first, then one whose name matches ignoring case.
std::optional<std::string> FindFileIgnoringCase(const std::string& folder,
                                                const std::string& name);
bool FileExists(const std::string& path);

// A program's help page: `pageName` in the working folder's "help" folder, both
// looked up ignoring letter case; the exact path when neither is found.
std::string HelpPageIn(const std::string& workingFolder, const std::string& pageName);
bool FolderExists(const std::string& path);

// The most ReadWholeFile reads unless told otherwise: far more than any instructions text.
constexpr std::size_t kMaxWholeFileBytes = 4 * 1024 * 1024;

// Reads a file's bytes, at most `limit` of them; the rest of a longer file is ignored.
// A missing or unreadable file is an error, and so is a name that holds no regular file
// (a link to one counts): a folder, or a pipe, device or socket, refused without waiting
// on it or reading it ("Not a regular file").
IoStatus ReadWholeFile(const std::string& path, std::string* bytes,
                       std::size_t limit = kMaxWholeFileBytes);

// The process's file mode mask (umask): the access bits a new file or folder of the
// user's does not get.
unsigned CurrentUmask();

// True when `path` names a regular file (or a link to one) of at most `maxLength` bytes.
// Only looks at the name's entry: nothing is opened, so a pipe cannot hold it up.
bool IsRegularFileWithin(const std::string& path, long long maxLength);

// A name that can be part of a file name: none of / \ : * ? " < > |, no control
// character, and not "." or "..".
bool IsUsableInFileName(const std::string& name);

// The names of the regular files of `folder` that `wanted` takes, in name order. The
// folder not being readable is the error; a name whose kind cannot be told is left out.
IoStatus RegularFilesIn(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                        std::vector<std::string>* names);

}  // namespace quorvel
