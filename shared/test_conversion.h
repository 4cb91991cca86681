// Turning a test's encryption on or off: every enciphered field of every record is
// converted in one pass that never leaves a half-converted test behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "io_status.h"
#include "test_record.h"

namespace quorvel {

enum class Conversion { Encipher, Decipher };

// Converts the test at `path`: Owner and Password of the header, and Question, the
// five choices, Answer, Explanation and Kind of every question record, each through
// EncryptField (with the cipher on, shifts drawn from `random`, or from the source
// the one-argument EncryptField uses when `random` is empty) or DecryptField.
// Nothing else of a record changes.
//
// The converted records go to a new file in the test's folder (".quiz.tst.XXXXXX"),
// which is flushed to disk and only then renamed over the test. On any failure before
// the rename (the test cannot be read or is read-only, the folder cannot take the new
// file, the disk fills, the flush fails) the test is left byte for byte as it was and
// the new file is removed. Once the rename is done the test holds the converted
// records: a failure to flush or close the folder afterwards is success with
// `unflushed` set (the change may not survive a power cut). A test of more records than
// a test can number (kMaxTestRecords) is refused before anything is made, and so is a
// name that holds no regular file.
//
// The pass holds an exclusive lock (flock) on its new file while it works, and first
// removes the new files that earlier passes on the same test left behind when they were
// killed half way, as far as it can lock them at once: the new file of a pass still at
// work in another process is spared. Every pass below does the same.
//
// The record count is rounded as for reading (a trailing part of more than half a
// record is converted as a whole record, padded with zero bytes); bytes after the last
// record are kept. The new file takes the test's permission bits, and its owner and
// group where the system allows.
//
// `finishHeader`, when given, changes the converted header before it is written, so
// that settings saved with the conversion reach the disk in the same rename as the
// converted records: the test never holds one without the other.
using HeaderChange = std::function<void(TestRecord& header)>;
IoStatus ConvertTestFile(const std::string& path, Conversion direction,
                         const UnitRandom& random = {}, const HeaderChange& finishHeader = {});

// The same pass without converting anything: a copy of the test's records through the
// same reads, writes, flush and rename. The yardstick the conversion is measured by.
IoStatus RewriteTestFileUnchanged(const std::string& path);

// Deletes question `question` (record question + 1) through the same pass: the records
// after it move up one place and their Number becomes their new question number; every
// other byte, the header's included, stays as it is, and bytes after the last record are
// kept as the conversion keeps them. A number outside 1 to (record count - 1) is refused
// before anything is made; deleting the only question leaves a test of the header alone.
IoStatus DeleteTestQuestion(const std::string& path, long question);

// Writes `records` (the header first) as the whole test at `path`, through the same
// new file, flush and rename: the test appears whole or not at all. A name that already
// holds a file is refused and left as it is unless `replace`; a replaced test keeps its
// permission bits, and a read-only one is refused. 1 to kMaxTestRecords records.
IoStatus WriteWholeTestFile(const std::string& path, const std::vector<TestRecord>& records,
                           bool replace);

// Writes `bytes` as the whole file at `path` (an export, a table of results) the same
// way: a reader never sees it half written, and a failure leaves what was there. A link
// at `path` is replaced by the file.
IoStatus WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes `bytes` over the file at `path` the same way, following a link to the file it
// names (which is replaced; the link stays). The new file keeps the old one's
// permission bits, and its owner and group where the system allows; a missing file is
// created as the user's new files are. A file marked read-only or that this user may
// not write, and a name that holds no regular file, are refused and left alone.
IoStatus ReplaceWholeFile(const std::string& path, const std::string& bytes);

// A new test and its info file as one unit: `records` (as WriteWholeTestFile takes
// them) at `testPath`, and at `infoPath`, in the same folder, `infoStart` followed by
// what an existing info file holds after as many bytes (its records beyond the first
// kMaxListedInfoRecords are dropped). Both are written to new files and flushed before
// either is renamed into place; should the info file's rename fail after the test's,
// the test is put back as it was (the old one kept under a second name meanwhile), or
// removed when there was none. So either both are in place, or neither changed: a
// failure leaves the old test and info file byte for byte as they were, unless putting
// the test back failed too (restoreFailed). Once both are in place, a failure to flush
// the folder is success with `unflushed` set. Without `replace` a taken test name is
// refused (EEXIST) and nothing is changed; an info file is always replaced.
IoStatus WriteTestWithInfoFile(const std::string& testPath, const std::vector<TestRecord>& records,
                               const std::string& infoPath, const std::string& infoStart,
                               bool replace);

}  // namespace quorvel
