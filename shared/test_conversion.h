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
// The converted records go to a new file in the test's folder, which is flushed to
// disk and only then renamed over the test. On any failure (the test cannot be
// read or is read-only, the folder cannot take the new file, the disk fills) the test
// is left byte for byte as it was and the new file is removed. The one exception is
// the last step, flushing the folder after the rename: when that fails the test already
// holds the converted records, and the failure is reported all the same. A test of more
// records than a test can number (kMaxTestRecords) is refused before anything is made,
// and so is a name that holds no regular file.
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

// Writes `records` (the header first) as the whole test at `path`, through the same
// new file, flush and rename: the test appears whole or not at all. A name that already
// holds a file is refused and left as it is unless `replace`; a replaced test keeps its
// permission bits, and a read-only one is refused. 1 to kMaxTestRecords records.
IoStatus WriteWholeTestFile(const std::string& path, const std::vector<TestRecord>& records,
                           bool replace);

// Writes `bytes` as the whole file at `path` (an export, a table of results) the same
// way: a reader never sees it half written, and a failure leaves what was there.
IoStatus WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace quorvel
