/*
 * Moves questions between bank files and tests: it supplies the dialogs' filters, works out an
 * export's format and path from the save dialog's answer, imports a bank file into question
 * values, appends those to a test, and writes a test out as a bank. An import reads the whole file
 * under a size cap, passes the text to ImportBank and turns its messages into text;
 * AddImportedQuestions then stores the questions after the test's first record. An export reads
 * the test, sets aside questions the bank cannot take, and writes ExportBank's text in one write.
 * The kSaveFilters table is the only source of save filter text, format and extension, and every
 * lookup in it falls back to its first entry, GIFT.
 */
#include "bank_transfer.h"

#include <algorithm>

#include "interchange.h"
#include "paths.h"
#include "test_conversion.h"
#include "test_contents.h"
#include "test_record.h"
#include "text_conversion.h"

namespace quorvel::builder {

// Both .txt and .aiken open as Aiken here, while the save side offers only .txt for Aiken.
const char* const kBankOpenFilter =
    "Question banks (*.gift *.txt *.aiken *.xml);;GIFT question banks (*.gift);;"
    "Aiken question banks (*.txt *.aiken);;Moodle XML question banks (*.xml);;All files (*)";

namespace {

// The save dialog's filters, one a format, in the order offered.
struct SaveFilter {
    BankFormat format;
    const char* filter;
    const char* extension;
};
// Order matters: BankSaveFilter joins these in this order, and the first entry is what every
// lookup falls back to.
constexpr SaveFilter kSaveFilters[] = {
    {BankFormat::Gift, "GIFT question banks (*.gift)", ".gift"},
    {BankFormat::Aiken, "Aiken question banks (*.txt)", ".txt"},
    {BankFormat::MoodleXml, "Moodle XML question banks (*.xml)", ".xml"},
    {BankFormat::Qti12, "QTI 1.2 packages: Canvas, Blackboard, D2L (*.zip)", ".zip"},
    {BankFormat::Qti21, "QTI 2.1 packages (*.zip)", ".zip"},
};

// Matches the filter text exactly; text that matches no entry, an empty string included, gives the
// GIFT entry.
const SaveFilter& SaveFilterNamed(const QString& filter) {
    for (const SaveFilter& f : kSaveFilters)
        if (filter == QLatin1String(f.filter)) return f;
    return kSaveFilters[0];
}

}  // namespace

QString BankSaveFilter() {
    QStringList filters;
    for (const SaveFilter& f : kSaveFilters) filters << QString::fromLatin1(f.filter);
    return filters.join(QStringLiteral(";;"));
}

QString SaveFilterFor(BankFormat format) {
    for (const SaveFilter& f : kSaveFilters)
        if (f.format == format) return QString::fromLatin1(f.filter);
    return QString::fromLatin1(kSaveFilters[0].filter);
}

QString ExtensionFor(BankFormat format) {
    for (const SaveFilter& f : kSaveFilters)
        if (f.format == format) return QString::fromLatin1(f.extension);
    return QString::fromLatin1(kSaveFilters[0].extension);
}

// Worked cases with a filter the user picked: "quiz.xml" under the GIFT filter is named Moodle
// XML, so otherFormat is true and the result is "quiz.gift" as GIFT; "quiz" under the Aiken filter
// has neither a known extension nor ".zip", so it becomes "quiz.txt"; "quiz.gift" under the GIFT
// filter is kept as it is.
ExportTarget ExportTargetFor(const QString& chosenPath, const QString& chosenFilter,
                             const QString& proposedFilter) {
    const SaveFilter& filter = SaveFilterNamed(chosenFilter);
    const bool zip = chosenPath.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
    const auto named = BankFormatForPath(ui::ToPath(chosenPath));
    if (chosenFilter != proposedFilter) {
        const bool otherFormat = (named && *named != filter.format) ||
                                 (zip && filter.format != BankFormat::Qti12 && filter.format != BankFormat::Qti21);
        const bool hasOwn = (named && *named == filter.format) || (zip && !otherFormat);
        if (hasOwn) return {chosenPath, filter.format};
        QString path = chosenPath;
        // otherFormat holds only for a name ending in a known extension or ".zip", so the cut
        // removes just that extension before the filter's is added.
        if (otherFormat) path.truncate(path.lastIndexOf(QLatin1Char('.')));
        return {path + QLatin1String(filter.extension), filter.format};
    }
    // With the proposed filter kept, a known extension in the name decides the format, even when
    // it differs from the filter.
    if (named) return {chosenPath, *named};
    // A ".zip" under a non-package filter is written as QTI 1.2; only a proposed QTI 2.1 filter
    // keeps QTI 2.1.
    if (zip) return {chosenPath, filter.format == BankFormat::Qti21 ? BankFormat::Qti21 : BankFormat::Qti12};
    return {chosenPath + QLatin1String(filter.extension), filter.format};
}

namespace {

// Far larger than any real bank, still bounded.
constexpr std::size_t kMaxBankBytes = 64 * 1024 * 1024;

void AddMessages(const std::vector<BankMessage>& from, QStringList* to) {
    for (const BankMessage& m : from) *to << QString::fromStdString(DescribeMessage(m));
}

}  // namespace

// Each failure returns at once with only `failure` set, so a caller can test that alone; the
// questions and messages are filled only after a successful read.
BankImport ImportBankFile(const QString& path) {
    BankImport result;
    const std::string file = ui::ToPath(path);
    const auto format = BankFormatForPath(file);
    if (!format) {
        result.failure = QStringLiteral("%1\nis not a question bank: its name does not end in .gift (GIFT), "
                                        ".txt or .aiken (Aiken), or .xml (Moodle XML).").arg(path);
        return result;
    }
    std::string text;
    // Reading up to one byte past the limit lets the size check below tell a file right at the
    // limit from a larger one.
    if (IoStatus st = ReadWholeFile(file, &text, kMaxBankBytes + 1); !st) {
        result.failure = QStringLiteral("The question bank could not be read.\n%1")
                             .arg(QString::fromStdString(st.message));
        return result;
    }
    if (text.size() > kMaxBankBytes) {
        result.failure = QStringLiteral("The question bank could not be read.\n%1 is larger than %2 MB, "
                                        "more than any test takes: split it into smaller banks.")
                             .arg(path)
                             .arg(kMaxBankBytes / (1024 * 1024));
        return result;
    }
    const ImportResult imported = ImportBank(*format, text);
    result.questions = imported.questions;
    for (const ImportMessage& m : MessagesInLineOrder(imported))
        result.messages << QString::fromStdString(DescribeMessage(m.message));
    // One record of the test is its header, so at most kMaxTestRecords − 1 questions fit. A bank
    // with exactly that many passes without the message; one with more is cut to that many.
    if (result.questions.size() >= static_cast<std::size_t>(kMaxTestRecords)) {
        result.messages << QStringLiteral("Only the first %1 questions are imported: a test holds no more.")
                               .arg(kMaxTestRecords - 1);
        result.questions.resize(kMaxTestRecords - 1);
    }
    return result;
}

// records[0] holds record 1, the header, as read. Each question is numbered with the vector's size
// before its own record is added, so the first question gets 1, the next 2, and so on. If the
// header cannot be read, the file is not written.
IoStatus AddImportedQuestions(const std::string& testPath, const std::vector<QuestionValues>& questions) {
    std::vector<TestRecord> records(1);
    if (IoStatus st = ReadTestRecord(testPath, 1, &records[0]); !st) return st;
    for (const QuestionValues& question : questions) {
        QuestionValues numbered = question;
        numbered.number = static_cast<std::int16_t>(records.size());
        records.emplace_back();
        StoreQuestion(numbered, false, &records.back());
    }
    return WriteWholeTestFile(testPath, records, true);
}

BankExport ExportTestToBank(const std::string& testPath, const QString& bankPath, BankFormat format) {
    BankExport result;
    TestContents contents;
    if (IoStatus st = ReadTestContents(testPath, &contents); !st) {
        result.failure = QString::fromStdString(st.message);
        return result;
    }
    std::vector<TestProblem> leftOut;
    const std::vector<QuestionValues> questions = BankableQuestions(contents, &leftOut);
    // The questions left out are reported first, then any warnings from the export itself.
    for (const TestProblem& p : leftOut) result.messages << QString::fromStdString(p.text);
    const std::string file = ui::ToPath(bankPath);
    ExportOptions options;
    // The package title is the test's name, taken from the test file's name.
    options.title = TestNameOf(FileNameOf(testPath));
    options.shuffleChoices = contents.header.ShuffleAnswers != 0;
    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    const std::string text = ExportBank(format, questions, &warnings, &written, options);
    AddMessages(warnings, &result.messages);
    if (IoStatus st = WriteWholeFile(file, text); !st) {
        result.failure = QStringLiteral("The question bank could not be written.\n%1")
                             .arg(QString::fromStdString(st.message));
        return result;
    }
    // count is set only once the write has worked; on a failed write it stays 0, while the
    // messages gathered so far are still returned.
    result.count = static_cast<int>(written);
    return result;
}

}  // namespace quorvel::builder
