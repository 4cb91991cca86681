// A test's instructions file (the test's path with ".txt"): the text the presenter
// shows before the test, written by hand or composed from the test's saved settings.
//
// The file is plain single-byte (Windows-1252) text whose lines end in CR LF; the
// editor's box holds the same text with "\n" line ends. Texts here are file bytes.
#pragma once

#include <cstddef>
#include <string>

#include "io_status.h"
#include "test_record.h"

namespace quorvel {

// The longest instructions file that is opened; a longer one is refused whole.
constexpr std::size_t kMaxInstructionsBytes = 4 * 1024 * 1024;

// ---- Texts ------------------------------------------------------------------------

// The owner of the test at `path`: record 1's Owner, deciphered when `encrypted`,
// without surrounding blanks (and without anything from a zero byte on). Empty when
// the test cannot be read.
std::string ReadTestOwner(const std::string& path, bool encrypted);

// The block Properties Fill adds, made from a header as stored: the heading (60
// asterisks, `testName`, "Created by : " + `owner`, 60 asterisks, an empty line,
// "INSTRUCTIONS", an empty line) and one line per setting. Every line ends in CR LF
// but the last line of the time limit, which ends the block when present.
std::string PropertiesFillBlock(const TestRecord& header, const std::string& testName,
                                const std::string& owner);

// The block for the test at `testPath`, read afresh from its record 1 (a test that
// cannot be read counts as an empty header). The owner is deciphered as that header
// says (LoadsEncrypted).
std::string PropertiesFillBlockFor(const std::string& testPath);

// The box's text (with "\n" line ends) as the file holds it: every "\n" becomes CR LF,
// and the whole text gains one CR LF at its end.
std::string SavedInstructionsText(const std::string& boxText);
// The file after Properties Fill: the box's text as saved when the box is not empty,
// then the block and a CR LF.
std::string FilledInstructionsText(const std::string& boxText, const std::string& block);
// The file's bytes as the box shows them: every CR LF becomes "\n".
std::string InstructionsBoxText(const std::string& fileBytes);

// ---- The file ---------------------------------------------------------------------
// A failure's message is the reason alone; the caller names the path.

// Makes sure an instructions file exists at `path`: a missing one is created empty
// (without following a link and without waiting on anything). A path that exists but
// is not a regular file (a folder, a pipe, a device) is refused and left alone.
IoStatus EnsureInstructionsFile(const std::string& path);

// Reads the whole file at `path`; a file longer than `limit` bytes is refused. Only a
// regular file is read; the file is opened so that nothing can make the read wait.
IoStatus ReadInstructionsFile(const std::string& path, std::string* bytes,
                              std::size_t limit = kMaxInstructionsBytes);

// Replaces the file at `path` with `bytes`, safely: the bytes go to a new file in the
// same folder, which is flushed to the disk and then renamed over the old file (a
// link's target is the file replaced). The new file keeps the old one's permissions
// (and owner where the system allows). A read-only file, a path that is not a regular
// file and a folder that cannot take the new file are refused; on any failure the old
// file is left as it was and no new file stays behind. Once the new file is in place, a
// folder that cannot be flushed is no failure: the result is success with `unflushed`.
IoStatus WriteInstructionsFile(const std::string& path, const std::string& bytes);

}  // namespace quorvel
