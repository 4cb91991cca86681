#include "bank_transfer.h"

#include <algorithm>

#include "interchange.h"
#include "paths.h"
#include "test_conversion.h"
#include "test_contents.h"
#include "test_record.h"
#include "text_conversion.h"

namespace quorvel::builder {

const char* const kBankOpenFilter =
    "Question banks (*.gift *.txt *.aiken);;GIFT question banks (*.gift);;"
    "Aiken question banks (*.txt *.aiken);;All files (*)";
const char* const kBankSaveFilter = "GIFT question banks (*.gift);;Aiken question banks (*.txt)";

namespace {

// Far larger than any real bank, still bounded.
constexpr std::size_t kMaxBankBytes = 64 * 1024 * 1024;

void AddMessages(const std::vector<BankMessage>& from, QStringList* to) {
    for (const BankMessage& m : from) *to << QString::fromStdString(DescribeMessage(m));
}

}  // namespace

BankImport ImportBankFile(const QString& path) {
    BankImport result;
    const std::string file = ui::ToPath(path);
    const auto format = BankFormatForPath(file);
    if (!format) {
        result.failure = QStringLiteral("%1\nis not a question bank: its name ends in none of .gift (GIFT), "
                                        ".txt and .aiken (Aiken).").arg(path);
        return result;
    }
    std::string text;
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
    if (result.questions.size() >= static_cast<std::size_t>(kMaxTestRecords)) {
        result.messages << QStringLiteral("Only the first %1 questions are imported: a test holds no more.")
                               .arg(kMaxTestRecords - 1);
        result.questions.resize(kMaxTestRecords - 1);
    }
    return result;
}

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

QString BankPathWithExtension(const QString& bankPath) {
    return BankFormatForPath(ui::ToPath(bankPath)) ? bankPath : bankPath + QStringLiteral(".gift");
}

BankExport ExportTestToBank(const std::string& testPath, const QString& bankPath) {
    BankExport result;
    TestContents contents;
    if (IoStatus st = ReadTestContents(testPath, &contents); !st) {
        result.failure = QString::fromStdString(st.message);
        return result;
    }
    std::vector<TestProblem> leftOut;
    const std::vector<QuestionValues> questions = BankableQuestions(contents, &leftOut);
    for (const TestProblem& p : leftOut) result.messages << QString::fromStdString(p.text);
    const std::string file = ui::ToPath(bankPath);
    const BankFormat format = BankFormatForPath(file).value_or(BankFormat::Gift);
    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    const std::string text = ExportBank(format, questions, &warnings, &written);
    AddMessages(warnings, &result.messages);
    if (IoStatus st = WriteWholeFile(file, text); !st) {
        result.failure = QStringLiteral("The question bank could not be written.\n%1")
                             .arg(QString::fromStdString(st.message));
        return result;
    }
    result.count = static_cast<int>(written);
    return result;
}

}  // namespace quorvel::builder
