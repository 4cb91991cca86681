/*
 * Turns attempts into the lines of answers files and back: each line carries attempt, finish,
 * taker, test, question number, kind, choice, answer, right or wrong, and seconds, as CRLF-ended
 * CSV. Choice and answer cells can be sealed: encrypted from CP-1252 and hex-encoded behind a '~',
 * while a plain cell that starts with '~' gets a second one, so OpenedCell can tell the two apart.
 * AppendAttempt writes the header into an empty file and adds each attempt in a single durable
 * write.
 */
#include "answers_file.h"

#include "codepage.h"
#include "file_io.h"
#include "score_results.h"  // CsvField

namespace quorvel {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Hex(const std::string& bytes) {
    // High nibble first, lowercase digits: the byte 0x3F gives "3f".
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // An odd length or any character that LowerHexDigit refuses makes the whole cell unreadable.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = LowerHexDigit(hex[i]), low = LowerHexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace

std::string AttemptIdText(std::uint64_t id) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Digits are filled from the right, so the text is always 16 digits, zero-padded: 255 gives
    // "00000000000000ff".
    for (std::size_t i = 16; i-- > 0; id >>= 4) text[i] = kDigits[id & 0xF];
    return text;
}

bool AnswerLine::operator==(const AnswerLine& other) const {
    return attempt == other.attempt && finished == other.finished && taker == other.taker &&
           test == other.test && question == other.question && kind == other.kind &&
           choice == other.choice && answer == other.answer && correct == other.correct &&
           seconds == other.seconds;
}

std::string_view AnswerKindWord(QuestionKind kind) { return KindWord(kind); }

std::string SealedCell(const std::string& value, bool sealed, const UnitRandom& random) {
    // An empty cell stays empty, sealed or not.
    if (value.empty()) return value;
    // Unsealed, "~x" is written as "~~x" so that it is not read back as a sealed cell.
    if (!sealed) return value.front() == '~' ? "~" + value : value;
    const std::string text = Utf8ToCp1252(value);
    // A UnitRandom that tests true is used for the encryption; otherwise EncryptField is called
    // without one.
    return "~" + Hex(random ? EncryptField(text, true, random) : EncryptField(text, true));
}

std::optional<std::string> OpenedCell(const std::string& cell) {
    if (cell.empty() || cell.front() != '~') return cell;
    // A doubled '~' marks a plain cell, so "~~x" opens as "~x".
    if (cell.size() > 1 && cell[1] == '~') return cell.substr(1);
    const std::optional<std::string> bytes = FromHex(std::string_view(cell).substr(1));
    // Bad hex or bytes that are not well enciphered make the cell unreadable (nullopt) instead of
    // giving garbage text.
    if (!bytes || !IsWellEnciphered(*bytes)) return std::nullopt;
    return Cp1252ToUtf8(DecryptField(*bytes, true));
}

std::string AnswerLinesText(const std::vector<AnswerLine>& attempt, bool sealed, const UnitRandom& random) {
    std::string text;
    for (const AnswerLine& line : attempt) {
        // A choice of 0 or less is written as an empty cell.
        const std::string choice = line.choice > 0 ? std::to_string(line.choice) : std::string();
        text += CsvField(line.attempt) + ',' + CsvField(line.finished) + ',' + CsvField(line.taker) + ',' +
                CsvField(line.test) + ',' + std::to_string(line.question) + ',' +
                std::string(AnswerKindWord(line.kind)) + ',' + CsvField(SealedCell(choice, sealed, random)) +
                ',' + CsvField(SealedCell(line.answer, sealed, random)) + ',' + (line.correct ? "1" : "0") +
                ',' + (line.seconds ? std::to_string(*line.seconds) : std::string()) + kCrLf;
    }
    return text;
}

IoStatus AppendAttempt(const std::string& path, const std::vector<AnswerLine>& attempt, bool sealed) {
    detail::Fd fd;
    long long length = 0;
    if (IoStatus st = fd.OpenForAppending(path, &length); !st) return st;
    std::string bytes;
    if (length == 0) {
        // An empty file gets the header line before the first attempt.
        bytes = std::string(kAnswersHeader) + kCrLf;
    } else {
        unsigned char last = 0;
        if (IoStatus st = fd.ReadAt(&last, 1, length - 1); !st) return st;
        // Only the last byte is read: if it is not '\n', CRLF is added first so that the new lines
        // do not join the torn one.
        if (last != '\n') bytes = kCrLf;  // a torn last line stays a line of its own
    }
    bytes += AnswerLinesText(attempt, sealed);
    // Written and flushed, or put back as it was: the attempt is in the file whole or
    // not at all. Once flushed, the lines are on the disk, and closing cannot undo that.
    if (IoStatus st = fd.WriteAtDurably(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        length);
        !st)
        return st;
    fd.Close();
    return IoStatus::Success();
}

}  // namespace quorvel
