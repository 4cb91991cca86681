#include "instructions.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "codepage.h"
#include "field_cipher.h"
#include "file_io.h"
#include "paths.h"
#include "system_calls.h"
#include "test_conversion.h"  // ReplaceWholeFile
#include "test_properties.h"  // LoadsEncrypted

namespace quorvel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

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

IoStatus Reason(int err) { return IoStatus::Failure(std::strerror(err), err); }

// The core's account of a failed write as the reason alone, the path left to the caller.
IoStatus ReasonOf(const IoStatus& written) {
    IoStatus reason = written;
    if (written.error == kNotRegularFileError) {
        reason.message = "It is not a regular file.";
    } else if (written.error == EACCES || written.error == EPERM) {
        reason.message = "The file is read-only or access was denied.";
    } else if (written.error > 0) {
        reason.message = std::strerror(written.error);
    }
    return reason;
}

}  // namespace

// ---- Texts ----

std::string ReadTestOwner(const std::string& path, bool encrypted) {
    TestRecord header{};
    if (!ReadTestRecord(path, 1, &header)) return {};
    return ValueText(DecryptField(FieldText(header::Owner(header)), encrypted));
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
    // The owner is deciphered as the test's own header says; the name becomes file
    // text like the rest.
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
    if (SysCalls().stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? IoStatus::Success() : ReasonOf(detail::NotRegularFailure(path));
    if (errno != ENOENT) return Reason(errno);
    // O_EXCL: a link, even one that leads nowhere, is not followed.
    detail::Fd fd;
    IoStatus made = fd.Open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (made) made = fd.Close();
    return made.ok ? made : ReasonOf(made);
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
    const IoStatus written = ReplaceWholeFile(path, bytes);
    return written.ok ? written : ReasonOf(written);
}

}  // namespace quorvel
