// A test's info file (".ini"): 100-byte records naming the builder's version, when the
// test was created, and the files that belong with the test.
//
//   "!..."  an information line (record 1 the version, record 2 the creation time)
//   "$name" a file that belongs with the test (a name without folder)
//   "~"     an entry that was removed
//
// Records are never deleted or moved: removing overwrites an entry with "~", adding
// writes a new record after the last one, so the file only grows.
//
// Every operation refuses a name that holds no regular file (a folder, a pipe, a
// device), without waiting on it and without reading or writing it. A write that fails
// part way (the disk is full) leaves the file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "io_status.h"

namespace quorvel {

constexpr std::size_t kInfoRecordSize = 100;
// The most records of an info file that are read; the rest of a longer one is ignored.
constexpr long kMaxListedInfoRecords = 1000000;

// The record texts of the info file at `path`, 100 bytes each as stored, in record
// order (the count is the length / 100 rounded as for test files; a trailing part
// reads padded with zero bytes). A missing file is created empty, as opening one for
// record access does. A file of more than a million records is read up to that bound.
IoStatus ReadInfoRecords(const std::string& path, std::vector<std::string>* records);

// Records 1 to 3 of a test's info file: "!Quorvel Version: 2.0", "!Last Modified: " +
// date + " / " + time, and "$" + the test file's name.
std::string InfoHeaderBytes(const std::string& testFileName, const std::string& dateText,
                            const std::string& timeText);
// Writes InfoHeaderBytes as records 1 to 3. Records after the third stay as they were.
IoStatus WriteInfoHeader(const std::string& path, const std::string& testFileName,
                         const std::string& dateText, const std::string& timeText);

// True when `record`, without surrounding blanks, is "$" followed by `name` exactly.
bool InfoRecordNames(const std::string& record, const std::string& name);
// The names of the "$" entries, in record order, without the "$" and surrounding blanks.
std::vector<std::string> ListedNames(const std::vector<std::string>& records);

// Writes "$" + name as the record after the last one.
IoStatus AppendInfoEntry(const std::string& path, const std::string& name);
// Overwrites every record that names `name` with "~"; *removed (when given) counts them.
// Only the records ReadInfoRecords lists (the first million) are looked at.
IoStatus RemoveInfoEntries(const std::string& path, const std::string& name,
                           int* removed = nullptr);

}  // namespace quorvel
