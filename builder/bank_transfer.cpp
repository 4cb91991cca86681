#include "bank_transfer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "interchange.h"
#include "paths.h"
#include "test_conversion.h"
#include "test_contents.h"
#include "test_record.h"
#include "text_conversion.h"
#include "twips.h"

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
    AddMessages(imported.errors, &result.messages);
    AddMessages(imported.warnings, &result.messages);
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
        StoreQuestion(numbered, &records.back());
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

FrmImportReport::FrmImportReport(const QString& summary, const QStringList& messages, bool canCancel,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmImportReport");
    setWindowTitle(QStringLiteral("Question Bank"));
    lblSummary = new QLabel(summary, this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setWordWrap(true);
    lstMessages = new QListWidget(this);
    lstMessages->setObjectName("lstMessages");
    lstMessages->setAccessibleName(QStringLiteral("Messages"));
    // Long messages wrap rather than scroll sideways; the bar that scrolls a long list
    // is named for screen readers like every other control.
    lstMessages->setWordWrap(true);
    lstMessages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstMessages->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the messages"));
    lstMessages->addItems(messages);
    lstMessages->setVisible(!messages.isEmpty());
    cmdContinue = new QPushButton(canCancel ? QStringLiteral("&Continue") : QStringLiteral("&OK"), this);
    cmdContinue->setObjectName("cmdContinue");
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    if (canCancel) {
        cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        cmdCancel->setObjectName("cmdCancel");
        connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cmdCancel);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(lstMessages, 1);
    layout->addLayout(buttons);
    lblSummary->setMinimumWidth(ui::Px(7200));
    if (!messages.isEmpty()) lstMessages->setMinimumHeight(ui::Px(2400));
    cmdContinue->setFocus();
}

}  // namespace quorvel::builder
